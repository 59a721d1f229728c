// The start-up's word on the user's folders it cannot write: which folder,
// and what will not work because of it.
#include "app/UserFolders.h"

#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

namespace {

// Under /proc nothing can be made, even by root.
const QString kUnwritable = QStringLiteral("/proc/pavonel-test/Pavonel");

} // namespace

TEST(UserFolders, EachUnwritableFolderIsNamedWithWhatItStops)
{
    pavo_test::ScratchDir dir;
    const QString data = dir.file("share/Pavonel"), settings = dir.file("config/Tavix");
    EXPECT_TRUE(UnwritableFoldersMessage(data, settings).IsEmpty());
    EXPECT_TRUE(CanWriteInFolder(data)); // made on the way
    EXPECT_FALSE(CanWriteInFolder(kUnwritable));

    const struct {
        QString data, settings;
        std::vector<const char*> said;
    } cases[] = {
        {kUnwritable, settings, {"Le dossier « /proc/pavonel-test/Pavonel »", "récupérés"}},
        {data, kUnwritable, {"Le dossier « /proc/pavonel-test/Pavonel »", "réglages"}},
        {kUnwritable, kUnwritable + "2",
         {"Les dossiers « /proc/pavonel-test/Pavonel » et « /proc/pavonel-test/Pavonel2 »", "réglages",
          "récupérés"}},
    };
    for (const auto& c : cases) {
        const QString message = UnwritableFoldersMessage(c.data, c.settings).ToQString();
        for (const char* part : c.said)
            EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << message.toStdString() << " lacks " << part;
    }
    EXPECT_FALSE(UnwritableFoldersMessage(kUnwritable, settings).ToQString().contains(QStringLiteral("réglages")));
}
