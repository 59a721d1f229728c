#include "tables/CCell.h"

IMPLEMENT_DYNAMIC(CCell, CTextRect)
