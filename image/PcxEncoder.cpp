#include "PcxCodec.h"
#include "ByteStream.h"
namespace korvane {
bool CPcxCodec::WriteTo(CByteStream*) { SetLastError("PCX encoder not built yet"); return false; }
}  // namespace korvane
