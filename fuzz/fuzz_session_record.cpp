// Feeds arbitrary text to the reader of session records: it either reads a record or refuses it
// with a RecordError, and a record it read writes back to a text that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/archipel/console/Recorder.h"

using namespace archipel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SessionRecord record;
    try {
        record = SessionRecord::Parse(text, "fuzz");
    } catch (const RecordError&) {
        return 0;
    }
    const std::string written = record.Text();
    SessionRecord again;
    try {
        again = SessionRecord::Parse(written, "written");
    } catch (const RecordError&) {
        __builtin_trap();
    }
    if (again.Text() != written) __builtin_trap();
    return 0;
}
