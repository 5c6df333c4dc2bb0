/*
 * Checks BufferedSignal's layout checks, index bounds, clearing, layout copying and concurrent
 * copying in opposite directions. The tests pass the frame count first, the element type fifth and
 * the channel count last.
 */
#include <QTest>
#include <QThread>
#include <stdexcept>

#include "bufferedsignal.h"

class TstBufferedSignal : public QObject {
    Q_OBJECT

private slots:
    void refusesBadLayout();
    void bounds();
    void clearKeepsSize();
    void copyFromTakesLayoutAndData();
    void twoThreadStress();
};

void TstBufferedSignal::refusesBadLayout()
{
    // Zero channels and a 64-bit integer element type are both expected to throw
    // std::invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, BufferedSignal(1, 0, 0, nullptr, QMetaType::Int, 0));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             BufferedSignal(1, 0, 0, nullptr, QMetaType::LongLong, 1));
}

void TstBufferedSignal::bounds()
{
    BufferedSignal empty(0, 0, 0, nullptr, QMetaType::Int, 2);
    QCOMPARE(empty.frames(), 0u);
    QVERIFY(!empty.writeValue(1, 0, 0));

    BufferedSignal b(4, 1, 2, nullptr, QMetaType::Int, 3);
    QCOMPARE(b.frames(), 4u);
    // Three Int channels of 32 bits each give 96 bits per frame.
    QCOMPARE(b.bitsPerFrame(), 96);
    // Each of these is rejected: a fractional value for an Int element, channel 3 of channels
    // 0..2, and frame 4 of frames 0..3.
    QVERIFY(!b.writeValue(1.5, 0, 0));
    QVERIFY(!b.writeValue(1, 0, 3));
    QVERIFY(!b.writeValue(1, 4, 0));
    QVERIFY(b.writeValue(-7, 3, 2));
    QCOMPARE(b.readValue(3, 2), QVariant(-7));
    QVERIFY(!b.readValue(4, 0).isValid());
    QVERIFY(!b.readValue(0, 3).isValid());
    // Resizing to zero frames is expected to leave the four frames in place.
    b.resizeFrames(0);
    QCOMPARE(b.frames(), 4u);
}

void TstBufferedSignal::clearKeepsSize()
{
    BufferedSignal b(2, 0, 0, nullptr, QMetaType::Double, 1);
    QVERIFY(b.writeValue(2.5, 1, 0));
    b.clear();
    QCOMPARE(b.frames(), 2u);
    // After clear, the frame count stays and the written value reads back as 0.0.
    QCOMPARE(b.readValue(1, 0), QVariant(0.0));
}

void TstBufferedSignal::copyFromTakesLayoutAndData()
{
    BufferedSignal src(5, 11, 12, nullptr, QMetaType::Double, 3);
    QVERIFY(src.writeValue(3.25, 4, 2));
    BufferedSignal dst(1, 0, 0, nullptr, QMetaType::Int, 1);
    dst.copyFrom(src);
    QCOMPARE(int(dst.elementType), int(QMetaType::Double));
    QCOMPARE(dst.channels, 3);
    QCOMPARE(dst.attributeA, 11);
    QCOMPARE(dst.frames(), 5u);
    QCOMPARE(dst.readValue(4, 2), QVariant(3.25));
}

void TstBufferedSignal::twoThreadStress()
{
    BufferedSignal a(64, 0, 0, nullptr, QMetaType::UInt, 2);
    BufferedSignal b(64, 0, 0, nullptr, QMetaType::UInt, 2);
    std::atomic<bool> bad{false};
    auto worker = [&](BufferedSignal &mine, BufferedSignal &theirs, uint mark) {
        for (int i = 0; i < 3000; ++i) {
            for (uint f = 0; f < 64; ++f)
                mine.writeValue(QVariant(mark), f, f % 2);
            mine.copyFrom(theirs); // opposite directions at once must not deadlock
            const QVariant v = mine.readValue(uint(i % 64), 0);
            // A valid read must keep the UInt type even while the other thread copies into this
            // buffer.
            if (v.isValid() && v.typeId() != QMetaType::UInt)
                bad = true;
        }
    };
    QThread *t1 = QThread::create(worker, std::ref(a), std::ref(b), 1u);
    QThread *t2 = QThread::create(worker, std::ref(b), std::ref(a), 2u);
    t1->start();
    t2->start();
    // A one-minute wait per thread turns a deadlock into a failed check instead of a hung test.
    QVERIFY(t1->wait(60000));
    QVERIFY(t2->wait(60000));
    delete t1;
    delete t2;
    QVERIFY(!bad);
    QCOMPARE(a.frames(), 64u);
}

QTEST_GUILESS_MAIN(TstBufferedSignal)
#include "tst_bufferedsignal.moc"
