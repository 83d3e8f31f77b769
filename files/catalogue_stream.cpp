#include "files/catalogue_stream.h"

#include "core/message_catalogue.h"
#include "files/file_object.h"

namespace {

class StreamSource final : public CatalogSource {
 public:
  explicit StreamSource(i_file& stream) : stream_(stream) {}
  bool Read(void* buffer, uint32_t length) override {
    uint32_t done = 0;
    stream_.read(buffer, length, done);
    if (done < length && stream_.last_error == fe_none) stream_.last_error = fe_end_of_data;
    return stream_.last_error == fe_none;
  }

 private:
  i_file& stream_;
};

}  // namespace

bool LoadMessageCatalog(i_file& stream) {
  StreamSource source(stream);
  return LoadMessageCatalog(source, "stream");
}
