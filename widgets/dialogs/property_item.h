#pragma once
// One row of a property sheet's tree: its caption and icon, the page it builds on demand in the
// sheet's page area, the check that may keep the user on that page, and the apply of its values
// when the sheet is accepted. An item owns its children; the sheet owns the top-level items.
// GUI thread only.

#include <vector>

#include "toolkit/core/object.h"
#include "toolkit/text/unicode_string.h"

class FXComposite;
class FXIcon;
class FXVBrowser;
class FXVSimpleList;

class FXVPropertyItem : public FXObject {
  FX_CLASS(FXVPropertyItem)

 public:
  // The two columns of the details list.
  static constexpr int DetailNameText = 1922;
  static constexpr int DetailValueText = 1923;
  static constexpr uint32_t DetailColumnFlags = 6432;

  FXVPropertyItem(FXVBrowser* owner, const FXUnicodeString& caption);
  // Deletes the children.
  ~FXVPropertyItem() override;
  FXVPropertyItem(const FXVPropertyItem&) = delete;
  FXVPropertyItem& operator=(const FXVPropertyItem&) = delete;

  virtual FXUnicodeString getCaption();
  virtual FXIcon* getIcon();
  // Remembers the page area the page is built in; the details list of an earlier page is gone.
  virtual void attach(FXComposite* pageArea);
  // A label with the caption and the icon.
  virtual void createPage(FXComposite* parent);
  // The children's answers in order, up to the first false.
  virtual bool canLeave();
  virtual bool apply();
  // A two-column list of names and values in `parent`, filled by addDetail.
  virtual FXVSimpleList* createDetailsList(FXComposite* parent);

  // The item takes ownership.
  void addChild(FXVPropertyItem* child);
  // A row of the details list of the attached page (made on the first row); nothing without a
  // page.
  void addDetail(const FXUnicodeString& name, const FXUnicodeString& value);

  FXVBrowser* getOwner() const { return owner; }
  const std::vector<FXVPropertyItem*>& getChildren() const { return children; }
  FXComposite* getPageFrame() const { return pageFrame; }
  FXVSimpleList* getDetailsList() const { return detailsList; }

 protected:
  FXUnicodeString caption;
  FXIcon* icon = nullptr;
  FXVBrowser* owner;
  std::vector<FXVPropertyItem*> children;
  FXComposite* pageFrame = nullptr;
  FXVSimpleList* detailsList = nullptr;
};
