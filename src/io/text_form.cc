/*
 * Tells UTF-16 little-endian from single-byte text by at most four leading bytes and records the
 * form in the reader.
 */
#include "io/text_form.h"

namespace tracemill {

TextForm DetectTextForm(ByteReader& in) {
  std::size_t n = in.Available(4);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(in.Data());
  TextForm form = TextForm::kSingleByte;
  if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    in.Consume(2);  // the byte-order mark
    form = TextForm::kUtf16Le;
  } else if (n >= 4 && b[0] != 0 && b[1] == 0 && b[2] != 0 && b[3] == 0) {
    // Nothing is consumed: these bytes are text.
    form = TextForm::kUtf16Le;
  }
  in.SetTextForm(form);
  return form;
}

}  // namespace tracemill
