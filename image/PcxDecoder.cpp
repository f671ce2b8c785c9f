#include "PcxCodec.h"
#include "ByteStream.h"
namespace korvane {
bool CPcxCodec::ReadFrom(CByteStream*) { SetLastError("PCX decoder not built yet"); return false; }
}  // namespace korvane
