#pragma once
// The wizards live in the folder above the program's. Their library defines this: it adds every
// wizard's verb (addWizardVerb, addStartedWizard) and the pictures it reads, before the main
// window is made. Only the program links it; the test tools the medium boots instead do not.

void registerProgramWizards();
