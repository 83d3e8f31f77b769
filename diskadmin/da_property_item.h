#pragma once
// The pages of the disk-administration properties view. The base is the overview page (type 0):
// the disk preview of the browser's current item. Types 1 and above belong to the partition and
// disk pages, which read the engine when their page is shown, never when they are made. Pages
// whose rows are name and value pairs take each row's caption from one catalogue text of
// tab-separated fields: row n is field n. GUI thread.

#include <cstdint>

#include "toolkit/text/unicode_string.h"
#include "widgets/dialogs/property_item.h"

class FXComposite;
class FXVDaBrowser;
struct FXEmbeddedArt;

class FXVDaPropertyItem : public FXVPropertyItem {
 public:
  static constexpr int32_t OverviewType = 0;
  static constexpr int OverviewText = 1946;
  // The pages' pictures, from the program's own art.
  static constexpr uint32_t IconOptions = 0x210;
  static constexpr uint32_t IconClearColour = 0xff000000;

  FXVDaPropertyItem(FXVDaBrowser* browser, int32_t type);

  // Type 0 answers the overview's; the other types are their subclass's.
  FXUnicodeString getCaption() override;
  FXIcon* getIcon() override;
  void createPage(FXComposite* parent) override;

  int32_t getType() const { return type; }
  FXVDaBrowser* getBrowser() const { return browser; }

 protected:
  // The picture through the application's cache; null without an application.
  FXIcon* loadPicture(const FXEmbeddedArt& art) const;
  // Row `row` of the page: field `row` of the captions text, then the value.
  void addRow(int captionsText, int32_t row, const FXUnicodeString& value);
  // A label of a page that shows labels instead of rows.
  static void addNote(FXComposite* parent, const FXUnicodeString& text);

 private:
  FXVDaBrowser* browser;
  int32_t type;
};
