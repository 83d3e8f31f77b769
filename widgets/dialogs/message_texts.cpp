#include <cstdio>

#include "widgets/dialogs/message_arg.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/dialogs/message_box_buttons.h"

namespace {

FXUnicodeString severityLetter(uint32_t kind) {
  static const char16_t* const letters[] = {u"", u"E", u"I", u"C", u"W"};
  const uint32_t index = kind & 7;
  return FXUnicodeString::fromUtf16(index <= 4 ? letters[index] : u"");
}

FXUnicodeString ascii(const char* text) {
  FXUnicodeString result;
  for (; *text != 0; ++text) result.appendChar(char16_t(*text));
  return result;
}

FXUnicodeString codeText(uint32_t module, uint32_t code) {
  if (module == 0 && code == 0) return {};
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08X", unsigned((module << 16) | code));
  return ascii(digits);
}

FXUnicodeString decimal(int32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  return ascii(digits);
}

struct Edition {
  int32_t flag;
  int slot;
};
constexpr Edition kEditions[] = {
    {0x200, 722}, {0x8, 715}, {0x20, 720}, {0x400, 718}, {0x800, 717},
    {0x10, 721},  {0x40, 716}, {0x80, 723}, {0x100, 719},
};

}  // namespace

FXUnicodeString formatMessengerText(uint32_t kind, uint32_t module, uint32_t code,
                                    const FXUnicodeString& text, const FXUnicodeString& title) {
  const FXUnicodeString codeDigits = codeText(module, code);
  FXUnicodeString body = text;
  if (!title.empty()) body.insert(0, FXUnicodeString::fromUtf16(u"<bold>"));
  const MessageArg arguments[] = {
      MessageArg(codeDigits.empty() ? 0 : 1), MessageArg(codeDigits), MessageArg(body),
      MessageArg(title.empty() ? 0 : 1),      MessageArg(title),      MessageArg(severityLetter(kind)),
  };
  return formatMessage(catalogueText(406), arguments, 6);
}

FXUnicodeString composeAboutText(const char16_t* productName, int32_t flags, int32_t major,
                                 int32_t minor, int32_t build, const FXUnicodeString& extra) {
  FXUnicodeString name = FXUnicodeString::fromUtf16(productName);
  if ((flags & 0x1) != 0) name.append(FXUnicodeString::fromUtf16(u"\u00AE"));
  for (const Edition& edition : kEditions) {
    if ((flags & edition.flag) == 0) continue;
    name.append(FXUnicodeString::fromUtf16(u" "));
    name.append(catalogueText(edition.slot));
  }
  FXUnicodeString version;
  if ((flags & 0x2) != 0) {
    version = catalogueText(129);
    version.append(FXUnicodeString::fromUtf16(u" "));
    version.append(decimal(major));
    version.append(FXUnicodeString::fromUtf16(u"."));
    version.append(decimal(minor));
    version.append(FXUnicodeString::fromUtf16(u" "));
  }
  if ((flags & 0x4) != 0) {
    version = decimal(major);
    version.append(FXUnicodeString::fromUtf16(u" "));
  }
  const MessageArg arguments[] = {MessageArg(name), MessageArg(version), MessageArg(build),
                                  MessageArg(extra.empty() ? 0 : 1), MessageArg(extra)};
  return formatMessage(catalogueText(403), arguments, 5);
}

void composeMessageBox(FXWindow* parent, const char16_t* productName, int32_t flags,
                       int32_t major, int32_t minor, int32_t build, FXIcon* icon,
                       const FXUnicodeString& extra) {
  FXVMessageBoxParams request;
  request.parent = parent;
  request.kind = 2;
  request.icon = icon;
  request.text = composeAboutText(productName, flags, major, minor, build, extra);
  showMessageBox(request);
}
