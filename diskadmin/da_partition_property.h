#pragma once
// The property pages of a partition or volume (types 1 to 11): position, names, file system,
// layout, clusters or blocks, records, contents, problems and state. Each page reads the browser's
// current item and the engine when it is shown. GUI thread.

#include <cstdint>

#include "diskadmin/da_property_item.h"

class FXVDaHolder;

class FXVDaParitionProperty : public FXVDaPropertyItem {
 public:
  enum : int32_t {
    PositionPage = 1,
    NamesPage = 2,
    FileSystemPage = 3,
    LayoutPage = 4,
    WindowsClustersPage = 5,
    ClustersPage = 6,
    WindowsRecordsPage = 7,
    RecordsPage = 8,
    ContentsPage = 9,
    ProblemsPage = 10,
    StatePage = 11,
  };
  // Shown for "or none".
  static constexpr int NoneText = 478;

  FXVDaParitionProperty(FXVDaBrowser* browser, int32_t type);

  FXUnicodeString getCaption() override;
  FXIcon* getIcon() override;
  void createPage(FXComposite* parent) override;

 private:
  void addPositionRows(const FXVDaHolder& item);
  void addNameRows(const FXVDaHolder& item);
  void addFileSystemRows(const FXVDaHolder& item);
  void addLayoutRows(const FXVDaHolder& item);
  void addClusterRows(const FXVDaHolder& item);
  void addRecordRows(const FXVDaHolder& item);
  void addContentRows(const FXVDaHolder& item, FXComposite* parent);
  void addProblemNotes(FXComposite* parent);
  void addStateNotes(FXComposite* parent);
};
