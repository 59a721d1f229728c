/*
 * Checks the run-time class records behind CObject: registration by name, creation by name, schema
 * numbers and the chain of base classes. The small classes below use different declaration macros,
 * so each shows what its kind of record offers. Records are compared by address, which means a
 * class must have a single record that both FromName and RUNTIME_CLASS return.
 */
#include "platform/afx/CObject.h"

#include "platform/afx/CArray.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CList.h"

#include <gtest/gtest.h>
#include <memory>
#include <type_traits>
#include <utility>

// A small class tree: a versionable root, a serial line, a rectangle that
// answers the line's record, a dynamic class without creation and a class
// created by name only.
class CTestShape : public CObject {
    DECLARE_SERIAL(CTestShape)
};
// The flag is combined with schema number 10 and both stay in the record, which the record test
// reads back as 0x8000000A.
IMPLEMENT_SERIAL(CTestShape, CObject, VERSIONABLE_SCHEMA | 10)

class CTestLine : public CTestShape {
    DECLARE_SERIAL(CTestLine)
public:
    int m_points = 0;
};
IMPLEMENT_SERIAL(CTestLine, CTestShape, 4)

class CTestRectangle : public CTestLine {};

class CTestDynamic : public CObject {
    // This macro provides a record for type tests but no way to create an object, so CreateObject
    // returns null for it.
    DECLARE_DYNAMIC(CTestDynamic)
};
IMPLEMENT_DYNAMIC(CTestDynamic, CObject)

class CTestCreated : public CObject {
    // Creation by name is available, but without serialization: an object of this class answers
    // false to IsSerializable.
    DECLARE_DYNCREATE(CTestCreated)
};
IMPLEMENT_DYNCREATE(CTestCreated, CObject)

static_assert(std::is_same_v<decltype(operator>>(std::declval<CArchive&>(), std::declval<CTestLine*&>())),
                             CArchive&>,
              "DECLARE_SERIAL declares the typed extraction");

TEST(CRuntimeClass, FromNameFindsEveryRegisteredRecord)
{
    // Names must match exactly, including case. CTestRectangle uses none of the macros and so has
    // no record to find, and empty or null names give null instead of failing.
    const struct {
        const char* name;
        const CRuntimeClass* record;
    } cases[] = {
        {"CObject", RUNTIME_CLASS(CObject)},     {"CTestShape", RUNTIME_CLASS(CTestShape)},
        {"CTestLine", RUNTIME_CLASS(CTestLine)}, {"CTestDynamic", RUNTIME_CLASS(CTestDynamic)},
        {"CTestCreated", RUNTIME_CLASS(CTestCreated)}, {"CObList", RUNTIME_CLASS(CObList)},
        {"CStringArray", RUNTIME_CLASS(CStringArray)}, {"CFile", RUNTIME_CLASS(CFile)},
        {"CTestRectangle", nullptr}, {"ctestline", nullptr}, {"", nullptr}, {nullptr, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRuntimeClass::FromName(c.name), c.record) << (c.name ? c.name : "(null)");
}

TEST(CRuntimeClass, RecordsCarryNameSizeSchemaAndBase)
{
    const CRuntimeClass* line = RUNTIME_CLASS(CTestLine);
    EXPECT_STREQ(line->m_lpszClassName, "CTestLine");
    EXPECT_EQ(line->m_nObjectSize, int(sizeof(CTestLine)));
    EXPECT_EQ(line->m_wSchema, 4u);
    EXPECT_EQ(line->m_pBaseClass, RUNTIME_CLASS(CTestShape));
    // The high bit is the versionable flag and the low digits 0x0A are schema 10.
    EXPECT_EQ(RUNTIME_CLASS(CTestShape)->m_wSchema, 0x8000000Au);
    // A class that is not declared serial carries 0xFFFF in place of a schema number.
    EXPECT_EQ(RUNTIME_CLASS(CTestDynamic)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
}

TEST(CRuntimeClass, CreatesByNameOnlyWhereOffered)
{
    // CreateObject returns a new heap object owned by the caller, here handed to a unique_ptr that
    // deletes it through CObject.
    std::unique_ptr<CObject> line(CRuntimeClass::FromName("CTestLine")->CreateObject());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetRuntimeClass(), RUNTIME_CLASS(CTestLine));
    EXPECT_EQ(static_cast<CTestLine*>(line.get())->m_points, 0);

    std::unique_ptr<CObject> created(RUNTIME_CLASS(CTestCreated)->CreateObject());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRuntimeClass(), RUNTIME_CLASS(CTestCreated));
    EXPECT_FALSE(created->IsSerializable());

    EXPECT_EQ(RUNTIME_CLASS(CTestDynamic)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(CObject, IsKindOfWalksTheBaseRecords)
{
    CTestLine line;
    CTestShape shape;
    CTestDynamic dynamic;
    // An object matches its own class and the bases above it, but neither a derived class nor an
    // unrelated one. A null record gives false.
    const struct {
        const CObject* object;
        const CRuntimeClass* cls;
        bool expected;
    } cases[] = {
        {&line, RUNTIME_CLASS(CTestLine), true},   {&line, RUNTIME_CLASS(CTestShape), true},
        {&line, RUNTIME_CLASS(CObject), true},     {&shape, RUNTIME_CLASS(CTestLine), false},
        {&dynamic, RUNTIME_CLASS(CTestShape), false}, {&line, nullptr, false},
    };
    // IsKindOf returns an integer BOOL, so it is converted before being compared with the expected
    // bool.
    for (const auto& c : cases)
        EXPECT_EQ(bool(c.object->IsKindOf(c.cls)), c.expected)
            << c.object->GetRuntimeClass()->m_lpszClassName << " of "
            << (c.cls ? c.cls->m_lpszClassName : "(null)");
    EXPECT_TRUE(line.IsSerializable());
}

TEST(CObject, AliasAnswersItsBaseRecordAndIsCreatedAsTheBase)
{
    CTestRectangle rectangle;
    const CObject& object = rectangle;
    // The derived class does not override the record function, so even through a CObject reference
    // it answers with the record of CTestLine.
    EXPECT_EQ(object.GetRuntimeClass(), RUNTIME_CLASS(CTestLine));
    EXPECT_STREQ(object.GetRuntimeClass()->m_lpszClassName, "CTestLine");
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CTestShape)));

    // Read back by the name it was stored under, it is a plain line.
    std::unique_ptr<CObject> back(CRuntimeClass::FromName(object.GetRuntimeClass()->m_lpszClassName)->CreateObject());
    // Creation follows the stored name, so the new object is a CTestLine and anything specific to
    // CTestRectangle would be lost on such a round trip.
    EXPECT_EQ(back->GetRuntimeClass()->m_nObjectSize, int(sizeof(CTestLine)));
}
