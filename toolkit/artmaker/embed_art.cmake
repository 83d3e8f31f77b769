# Writes the PNG files of INPUTS ('|'-separated paths) into OUTPUT as FXEmbeddedArt records named
# fxart_<file name without .png>. Run at build time with cmake -P.
string(REPLACE "|" ";" inputs "${INPUTS}")
set(records "")
foreach(input ${inputs})
  get_filename_component(name ${input} NAME_WE)
  file(READ ${input} bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND records "namespace {\nconst uint8_t k_${name}[] = {\n    ${bytes}};\n}  // namespace\n"
    "extern const FXEmbeddedArt fxart_${name};\n"
    "const FXEmbeddedArt fxart_${name} = {k_${name}, sizeof k_${name}};\n\n")
endforeach()
file(WRITE ${OUTPUT}.new "// Made by toolkit/artmaker at build time.\n"
  "#include \"toolkit/draw/embedded_art.h\"\n\n${records}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
