/*
 * Checks that object ids, weak handles and Variants holding an id find a live object and answer
 * null once it is deleted. None of them owns the object, so the tests delete it by hand and then
 * ask again.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"

namespace engine {
namespace {

struct Thing : Object {
    int value = 7;
};
struct Other : Object {};

TEST(ObjectTest, IdsResolveWhileAliveAndNeverAgainAfter) {
    auto* a = new Thing();
    ObjectId id = a->id();
    EXPECT_TRUE(id.valid());
    EXPECT_EQ(Object::from_id(id), a);
    EXPECT_TRUE(is_instance_valid(id));
    delete a;
    EXPECT_EQ(Object::from_id(id), nullptr);
    EXPECT_FALSE(is_instance_valid(id));
    // The freed slot is reused with a new generation: the old id stays dead.
    auto* b = new Thing();
    // Without a changed id, holders of the old one would silently reach the new object.
    EXPECT_NE(b->id(), id);
    EXPECT_EQ(Object::from_id(id), nullptr);
    EXPECT_EQ(Object::from_id(b->id()), b);
    delete b;
}

TEST(ObjectTest, InvalidIdsAnswerNone) {
    EXPECT_EQ(Object::from_id(ObjectId{}), nullptr);
    EXPECT_EQ(Object::from_id(ObjectId{0xffffffffffffull}), nullptr);
    EXPECT_FALSE(is_instance_valid(Variant(5)));
}

TEST(ObjectTest, WeakHandleAnswersGoneAndChecksType) {
    auto* t = new Thing();
    Weak<Thing> w(t);
    // The id is alive but names a Thing, so the typed lookup must give null rather than a wrongly
    // cast pointer.
    Weak<Other> wrong = Weak<Other>::from_id(t->id());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->value, 7);
    EXPECT_EQ(wrong.get(), nullptr);
    Variant payload(t->id());
    EXPECT_EQ(object_cast<Thing>(payload), t);
    EXPECT_TRUE(is_instance_valid(payload));
    delete t;
    EXPECT_FALSE(w);
    EXPECT_EQ(w.get(), nullptr);
    EXPECT_EQ(object_cast<Thing>(payload), nullptr);
}

TEST(ObjectTest, LiveCountFollowsObjects) {
    // Compared with a starting count, since other objects may already be alive in the process.
    size_t before = Object::live_count();
    {
        Thing a, b;
        EXPECT_EQ(Object::live_count(), before + 2);
    }
    EXPECT_EQ(Object::live_count(), before);
}

}  // namespace
}  // namespace engine
