#pragma once
// The wizards' pictures for tests: the files that the build drew (target "wizard_art"), which the
// program carries in its data archive. A test puts them in its resource folder, where the
// application's loadIconShared finds them by name, e.g. in an apptest::AppTest fixture:
//   wizardtest::CopyWizardArt(resources.path());

#include <string>
#include <vector>

namespace wizardtest {

// The names of the resource pictures ("banner_check.png", ...).
const std::vector<std::string>& WizardArtNames();
// The bytes of a drawn picture, resource or built-in ("archive_file_icon.png"); empty when the
// build made none of that name.
std::string WizardArtBytes(const std::string& name);
// Copies every resource picture into the folder.
void CopyWizardArt(const std::string& folder);

}  // namespace wizardtest
