/*
 * Gives each kind of edit its word and lays a finished edit over a picture.
 */
#include "Edit.hpp"

namespace levelmaker::changes {

const char* editName(EditKind kind) {
    switch (kind) {
    case EditKind::Remove:
        return "removed";
    case EditKind::Recolour:
        return "recoloured";
    case EditKind::Duplicate:
        return "duplicated";
    case EditKind::Mirror:
        return "mirrored";
    case EditKind::Enlarge:
        return "enlarged";
    case EditKind::Shrink:
        return "shrunk";
    case EditKind::DeletePart:
        return "part deleted";
    case EditKind::Move:
        return "moved";
    }
    return "?";
}

void Edit::applyTo(cv::Mat& picture) const {
    // The sub-rectangle shares the picture's memory, so the masked copy writes straight into the
    // caller's picture; `area` must lie inside it.
    pixels.copyTo(picture(area), footprint);
}

} // namespace levelmaker::changes
