#pragma once
// One block of interleaved multi-channel samples (Int, UInt or Double),
// shared between a processing thread and the GUI thread.

#include <QBuffer>
#include <QMetaType>
#include <QSemaphore>
#include <QVariant>

class BufferedSignal : public QBuffer {
public:
    // Throws std::invalid_argument for fewer than one channel or an element type
    // other than Int, UInt or Double: such a buffer has no layout.
    BufferedSignal(int frames, int attributeA, int attributeB, QObject *parent, QMetaType::Type elementType,
                   int channels);
    ~BufferedSignal() override = default;

    int bitsPerElement() const;
    int bitsPerFrame() const { return bitsPerElement() * channels; }
    void setElementType(QMetaType::Type type);
    void copyAttributes(const BufferedSignal &other);
    void resizeFrames(int frames);
    void clear();
    uint frames();
    bool writeValue(const QVariant &value, uint frame, uint channel);
    QVariant readValue(uint frame, uint channel);
    void copyFrom(BufferedSignal &other);

    QMetaType::Type elementType;
    int channels;
    int bytesPerElement = 4;
    int attributeA;
    int attributeB;
    QSemaphore lock;

private:
    uint framesUnlocked() const;
};

Q_DECLARE_OPAQUE_POINTER(BufferedSignal *)
