// The transformation list of page objects. Placeholder bodies: the list
// operations are built with the transformation history.
#include "drawing/CComplexDraw.h"

void CDraw::SimplifyTransforms() {}
CTransfoSpes* CDraw::FindDeformation() { return nullptr; }
CTransformator* CDraw::GetGroupTransform() { return nullptr; }
void CDraw::GetFirstTransformPosition(POSITION& pos) { pos = m_transforms.GetHeadPosition(); }
CTransfItem* CDraw::GetNextTransform(POSITION& pos) { return m_transforms.GetNext(pos); }
void CDraw::GetLastTransformPosition(POSITION& pos) { pos = m_transforms.GetTailPosition(); }
CTransfItem* CDraw::GetPrevTransform(POSITION& pos) { return m_transforms.GetPrev(pos); }
void CDraw::RemoveTransform(const CTransfItem*) {}
void CDraw::RemoveAllTransforms() {}
void CDraw::RemoveTransformsOfKind(int) {}
void CDraw::RemoveTransformAt(int) {}
BOOL CDraw::HasRotation() { return FALSE; }
BOOL CDraw::HasSlant() { return FALSE; }
void CDraw::CopyTransforms(const CObList&) {}
void CDraw::TransformGeometry(BOOL, BOOL) {}

void CComplexDraw::SimplifyTransforms() {}
CTransformator* CComplexDraw::GetGroupTransform() { return &m_groupTransform; }
void CComplexDraw::RemoveTransform(const CTransfItem*) {}
void CComplexDraw::RemoveAllTransforms() {}
void CComplexDraw::RemoveTransformsOfKind(int) {}
void CComplexDraw::RemoveTransformAt(int) {}
void CComplexDraw::TransformGeometry(BOOL, BOOL) {}
