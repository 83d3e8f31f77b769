#pragma once
// The message catalogue read from a file object (the resource store's "sealbrksrv.msg").

class i_file;

// Reads a catalogue from the stream into the table (core/message_catalogue.h). A short read sets
// the stream's last_error to fe_end_of_data unless an error is pending.
bool LoadMessageCatalog(i_file& stream);
