/*
 * Turns a label kind into a new, default-built label that the caller owns; a kind outside the
 * three cases raises the archive's bad-format error.
 */
#include "text/story/CIndent.h"

#include "platform/afx/CArchive.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"

std::unique_ptr<CIndent> CIndent::CreateOfKind(CArchive& ar, int kind)
{
    switch (kind) {
    case kNormal:
        return std::make_unique<CNormalIndent>();
    case kBullet:
        return std::make_unique<CBulletIndent>();
    case kNumber:
        return std::make_unique<CNumberIndent>();
    default:
        ThrowArchiveBadFormat(ar);
    }
}
