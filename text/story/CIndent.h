#pragma once
// CIndent: the label object of a paragraph (plain, bullet or number); a
// paragraph owns exactly one. CNormalIndent is the plain label: no bullet,
// no number, nothing stored.
#include <memory>

class CIndent {
public:
    virtual ~CIndent() = default;
    // 0 plain.
    virtual int GetKind() const = 0;
    virtual std::unique_ptr<CIndent> Clone() const = 0;
};

class CNormalIndent : public CIndent {
public:
    int GetKind() const override { return 0; }
    std::unique_ptr<CIndent> Clone() const override { return std::make_unique<CNormalIndent>(); }
};
