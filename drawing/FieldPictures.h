#pragma once
// Picture merge fields: the file a field's value names for the record the
// data source shows.
#include "platform/afx/CString.h"

class CMergeDataSource;

// The display value of a picture field reference (the name after its '@'):
// only the "<<n>>" form names a field here; empty without a source.
CString PictureFieldValue(const CString& name, CMergeDataSource* pSource);
// The file a field value names: "£\folder\file" under the program's
// resources, a relative path in the data source's folder, any other path as
// it is; empty when that is no regular file.
CString PictureFieldPath(const CString& value, CMergeDataSource* pSource);
