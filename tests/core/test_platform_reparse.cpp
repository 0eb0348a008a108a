// Which Windows reparse points count as links: those whose tag names another entry. The tags are
// the values the Windows headers give them.
#include <QTest>

#include "core/platform_reparse.h"

class TestPlatformReparse : public QObject {
    Q_OBJECT
private slots:
    void isLink_data() {
        QTest::addColumn<quint32>("tag");
        QTest::addColumn<bool>("link");
        QTest::newRow("SYMLINK") << 0xA000000Cu << true;
        QTest::newRow("MOUNT_POINT (junction)") << 0xA0000003u << true;
        QTest::newRow("LX_SYMLINK") << 0xA000001Du << true;
        QTest::newRow("WCI_LINK") << 0xA0000027u << true;
        QTest::newRow("GLOBAL_REPARSE") << 0xA0000019u << true;
        QTest::newRow("ONEDRIVE") << 0x80000021u << false;
        QTest::newRow("CLOUD") << 0x9000001Au << false;
        QTest::newRow("CLOUD_1") << 0x9000101Au << false;
        QTest::newRow("CLOUD_F") << 0x9000F01Au << false;
        QTest::newRow("DEDUP") << 0x80000013u << false;
        QTest::newRow("APPEXECLINK") << 0x8000001Bu << false;
        QTest::newRow("WCI") << 0x80000018u << false;
        QTest::newRow("WCI_1") << 0x90001018u << false;
        QTest::newRow("WOF") << 0x80000017u << false;
        QTest::newRow("HSM") << 0xC0000004u << false;
        QTest::newRow("SIS") << 0x80000007u << false;
        QTest::newRow("AF_UNIX") << 0x80000023u << false;
        QTest::newRow("PROJFS") << 0x9000001Cu << false;
        QTest::newRow("no tag") << 0u << false;
    }
    void isLink() {
        QFETCH(quint32, tag);
        QTEST(platform::isLinkReparseTag(tag), "link");
    }
};

QTEST_GUILESS_MAIN(TestPlatformReparse)
#include "test_platform_reparse.moc"
