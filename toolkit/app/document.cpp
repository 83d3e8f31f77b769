#include "toolkit/app/document.h"

#include "toolkit/windows/window.h"

namespace {

constexpr FXMapEntry kDocumentMap[] = {
    fxmapentry<&FXDocument::onTitleUpdate>(MsgUpdate, FXDocument::IdTitle),
    fxmapentry<&FXDocument::onFileNameUpdate>(MsgUpdate, FXDocument::IdFileName),
};

// The text with a "*" while the document is modified, sent to the widget that asked.
void showDocumentText(FXObject* document, FXObject* sender, const FXUnicodeString& text,
                      bool modified) {
  FXUnicodeString shown(text);
  if (modified) shown.appendChar(u'*');
  sender->handle(document, fxsel(MsgCommand, FXWindow::IdSetStringValue), &shown);
}

}  // namespace

FX_REGISTER_CLASS(FXDocument, FXObject, kDocumentMap);

int32_t FXDocument::onTitleUpdate(FXObject* sender, uint32_t, void*) {
  showDocumentText(this, sender, title, modified);
  return 1;
}

int32_t FXDocument::onFileNameUpdate(FXObject* sender, uint32_t, void*) {
  showDocumentText(this, sender, fileName, modified);
  return 1;
}
