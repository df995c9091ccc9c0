// libjpeg's error handling for code that calls it: errors end in a longjmp back to the caller's setjmp on
// `jump`, with libjpeg's message kept in `message`. Corrupt data, which libjpeg would only warn about and
// decode past, counts as an error too.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace levelcheck {

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    // Fills `base` with libjpeg's defaults and these handlers; the result goes in the codec's `err`.
    jpeg_error_mgr* install() {
        jpeg_std_error(&base);
        base.error_exit = onError;
        base.emit_message = onWarning;
        return &base;
    }

    static void onError(j_common_ptr info) {
        auto* self = reinterpret_cast<JpegErrors*>(info->err);
        (*info->err->format_message)(info, self->message);
        std::longjmp(self->jump, 1);
    }

    static void onWarning(j_common_ptr info, int level) {
        if (level < 0) {
            onError(info);
        }
    }
};

} // namespace levelcheck
