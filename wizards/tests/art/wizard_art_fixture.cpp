#include "wizards/tests/art/wizard_art_fixture.h"

#include <fstream>
#include <iterator>

#include "testing/temp_dir.h"

namespace wizardtest {

const std::vector<std::string>& WizardArtNames() {
  static const std::vector<std::string> names = {VELMORA_WIZARD_ART_NAMES};
  return names;
}

std::string WizardArtBytes(const std::string& name) {
  std::ifstream file(std::string(VELMORA_WIZARD_ART_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void CopyWizardArt(const std::string& folder) {
  for (const std::string& name : WizardArtNames())
    vtest::WriteFileBytes(folder + "/" + name, WizardArtBytes(name));
}

}  // namespace wizardtest
