#pragma once
// The mail exchangers of a domain from the system's resolver (res_query),
// the answer read with every length checked. Tests put their own resolver
// in place.
#include "platform/afx/CString.h"

#include <functional>
#include <string>
#include <vector>

// Exchanger host names, lowest preference first; empty when none is found.
std::vector<CString> LookupMailExchangers(const CString& domain);

// The exchangers of a raw DNS answer; empty for a malformed one.
std::vector<CString> ParseMxAnswer(const unsigned char* answer, int length);

using MxResolver = std::function<std::vector<CString>(const CString& domain)>;
// Replaces the resolver LookupMailExchangers uses; an empty one puts the
// system's back.
void SetMxResolver(MxResolver resolver);
