#pragma once
// The wizards' pictures (drawn at build time by wizards/art/wizard_art_maker.cpp). The resource
// pictures ("banner_check.png", "image_check.png", "banner_url.png", "attention.png",
// "banner_add_hdd.png", "image_operation_disk_add.png", "banner_clone_hdd.png",
// "image_operation_disk_clone.png", "banner_manage.png", "image_manage.png", "banner_activate.png",
// "image_activate.png") live in the program's data archive and
// load by name; the archive file-type icon is built in. GUI thread only.

#include "toolkit/draw/embedded_art.h"

class FXApp;
class FXIcon;

// The archive file type's picture: a 16 x 48 strip of three 16 x 16 frames (normal, darker,
// greyed), for FXApp::loadIcon.
extern const FXEmbeddedArt fxart_archive_file_icon;

// The application's shared icon of the named resource picture, loaded as the wizards load their
// pictures (options 24, transparent colour 0xFF000000); null when the resource is missing. The
// application owns it.
FXIcon* loadWizardPicture(FXApp* application, const char* name);
