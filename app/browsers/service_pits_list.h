#pragma once
// The backup points of every archive kept in the safehold: read from the safehold's directory,
// listed by their time (rows in the order the records come), the last one chosen by default.
// The chosen point's archive is opened in the panel's own archive session and made the engine's
// current point; beside the list its time, number and comment and the graph of its disks. The
// list reports straight to the panel's target. The destructor puts the engine's filter and
// computer selection back. GUI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/browsers/pits_panel.h"
#include "app/browsers/point_time.h"
#include "imaging/servpart/service_partition_archives.h"
#include "toolkit/layout/packer.h"

class ArchiveSession;
class rio_dir;
namespace DaProcessor {
class BackupPlace;
}

class FXVServicePitsList : public FXPacker {
  FX_CLASS(FXVServicePitsList)

 public:
  // Catalogue texts: the chosen point's heading and the comment of a point without one.
  static constexpr int32_t PointText = 2227;
  static constexpr int32_t NoCommentText = 220;
  // The time texts of the rows and the heading; a test puts a failing one in place.
  using TimeText = FXUnicodeString (*)(uint32_t seconds);
  static inline TimeText timeText = formatPointTime;

  FXVServicePitsList();
  FXVServicePitsList(FXComposite* parent, FXVBrowser* subject, FXObject* target,
                     uint32_t messageId, uint32_t options);
  ~FXVServicePitsList() override;

  // Creates the panel and fills the list from the safehold.
  void create() override;
  // Shows the chosen point: opens its archive and tells the target (the mask is not read).
  void updateFromTarget(uint32_t mask) override;
  // The time of the first selected row, which becomes the chosen one; 0 without a selection.
  uint32_t getSelectedTime();

  FXVSimpleList* getList() const { return parts.list; }
  FXVTextView* getComment() const { return parts.comment; }
  FXVDaBrowser* getDiskBrowser() const { return parts.diskBrowser; }
  FXLabel* getHeader() const { return parts.header; }
  FXVDaGraphView* getGraph() const { return parts.graph; }
  ArchiveSession* getSession() const { return session; }
  rio_dir* getPlaceDirectory() const { return placeDirectory; }

 private:
  void fill();
  std::vector<backupmedia::ServicePartitionArchiveEntry> records() const;

  PitsPanelParts parts;
  FXVBrowser* subject = nullptr;
  uint32_t selectedTime = 0;
  ArchiveSession* session = nullptr;
  std::unique_ptr<DaProcessor::BackupPlace> place;
  rio_dir* placeDirectory = nullptr;
  PitsRowWords rowWords;
  intptr_t computerBefore = 0;  // the engine's selection when the panel was made
};

// The archive name of a safehold record: at most its 14 units, up to a NUL. False (and logged)
// for a name that is empty, ".", holds "..", a separator or a colon: it would not name a file
// of the safehold's own directory.
bool serviceRecordName(const backupmedia::ServicePartitionArchiveEntry& record,
                       FXUnicodeString& name);
