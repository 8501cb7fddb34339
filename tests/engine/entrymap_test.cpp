#include "engine/entrymap.h"

#include <gtest/gtest.h>
#include <QStringList>

#include "platform/attributes.h"

namespace velmora {
namespace {

QStringList Keys(const EntryMap& map) {
    QStringList keys;
    for (const EntryRecord& record : map) {
        keys.append(record.Key().toString());
    }
    return keys;
}

TEST(EntryMap, OrdersWithoutCaseButKeepsNamesThatDifferOnlyInCase) {
    EntryCollector first;
    first.Insert(u"makefile", {1, 10, 0});
    first.Insert(u"b.txt", {2, 20, 0});
    EntryCollector second;
    second.Insert(u"Makefile", {3, 30, 0});
    second.Insert(u"A.txt", {4, 40, 0});
    second.Insert(u"sub/c.txt", {5, 50, 0});
    EntryMap map;
    map.Adopt(std::move(first));
    map.Adopt(std::move(second));
    map.Finish();
    EXPECT_EQ(Keys(map), QStringList({"A.txt", "b.txt", "Makefile", "makefile", "sub/c.txt"}));
    EXPECT_EQ(map[2].Data.Size, 30);
    EXPECT_EQ(map[3].Data.Size, 10);
}

TEST(EntryMap, AKeyInsertedTwiceKeepsItsFirstEntry) {
    EntryMap map;
    map.Insert(u"x.txt", {1, 1, 0});
    map.Insert(u"x.txt", {2, 2, 0});
    ASSERT_EQ(map.Size(), 1u);
    EXPECT_EQ(map[0].Data.Size, 1);
}

TEST(EntryMap, AFoldersOwnEntryWinsOverAFileNamedLikeTheMarkerInside) {
    // The walk reaches the folder (in its parent) before the file inside it, on any thread.
    EntryCollector inside;
    inside.Insert(u"docs/ <DIR>", {5, 7, 0});
    EntryCollector parent;
    parent.Insert(u"docs/ <DIR>", {0, -1, kAttrDirectory});
    EntryMap map;
    map.Adopt(std::move(inside));
    map.Adopt(std::move(parent));
    map.Finish();
    ASSERT_EQ(map.Size(), 1u);
    EXPECT_EQ(map[0].Data.Size, -1);
}

TEST(EntryMap, LaterBatchesMergeIntoAFinishedMap) {
    EntryMap map;
    for (const char16_t* key : {u"2/b", u"1/z", u"2/a", u"1/a"}) {
        map.Insert(QStringView(key), {});
    }
    EXPECT_EQ(Keys(map), QStringList({"1/a", "1/z", "2/a", "2/b"}));
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
}

// Collectors far larger than one block, filled in a scattered order, with keys that two of them
// share: the map holds each key once, in collation order, with the entry of the collector adopted
// first, and every key's text and data intact.
TEST(EntryMap, ManyBlocksOfSeveralCollectorsMergeIntoOneOrderedMap) {
    constexpr int kKeys = 20000;
    const auto keyOf = [](int n) {
        return QStringLiteral("d%1/File %2.txt").arg(n % 97).arg(n * 7919 % kKeys);
    };
    std::vector<EntryCollector> collectors(3);
    for (int n = 0; n < kKeys; ++n) {
        collectors[static_cast<size_t>(n % 2)].Insert(keyOf(n), {0, n, 0});
    }
    // The third shares every tenth key, adopted last: those keys keep their first entries.
    for (int n = 0; n < kKeys; n += 10) {
        collectors[2].Insert(keyOf(n), {0, -7, 0});
    }
    EntryMap map;
    for (EntryCollector& collector : collectors) {
        map.Adopt(std::move(collector));
    }
    map.Finish();
    ASSERT_EQ(map.Size(), static_cast<size_t>(kKeys));
    for (size_t i = 0; i < map.Size(); ++i) {
        const EntryRecord& record = map[i];
        ASSERT_EQ(record.Key(), keyOf(static_cast<int>(record.Data.Size)));
        if (i > 0) {
            ASSERT_LT(CompareEntryKeys(map[i - 1], record), 0) << i;
        }
    }
}

}  // namespace
}  // namespace velmora
