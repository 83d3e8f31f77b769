#pragma once
// Text and 1-bit bitmaps: their rasterisers build on this layer and fill these bodies in;
// until they land the operations draw nothing, which the interface allows for empty input.

template <class S>
void GrGenericContextBase<S>::drawText8(int32_t, int32_t, const uint8_t*, uint32_t, GrFont*,
                                        uint8_t) {}

template <class S>
void GrGenericContextBase<S>::drawText16(int32_t, int32_t, const uint16_t*, uint32_t, GrFont*,
                                         uint8_t) {}

template <class S>
void GrGenericContextBase<S>::drawBitmap(int32_t, int32_t, const GrBitmap&) {}

template <class S>
void GrGenericContextBase<S>::drawBitmapStencil(int32_t, int32_t, const GrBitmap&) {}
