// The voice: says a card's name, or its pair's letter and name, from the clips the build spoke
// for the run's language, through a sound output of its own beside the sound effects', so a name
// never cuts an effect short and an effect never cuts a name.
#pragma once

#include "ui/platform/pcmoutput.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace ui {

class CardVoice : public QObject {
    Q_OBJECT
public:
    // The output is the system's unless one is given.
    explicit CardVoice(const QString &language, QObject *parent = nullptr);
    CardVoice(const QString &language, std::unique_ptr<PcmOutput> output,
              QObject *parent = nullptr);
    ~CardVoice() override;

    // Says a card's name (withLetter false) or its pair's letter and then its name, replacing
    // whatever is still being said. Returns at once: what was asked for last in one turn of the
    // event loop is what is said, so a card's name asked for just before its pair is found is
    // never heard, not even for a moment.
    void say(int pair, bool withLetter);

    // Opens the way to the machine's sound now rather than at the first name.
    void openOutput() { m_output->open(); }
    bool isOutputOpen() const { return m_output->isOpen(); }

    // A clip as the output plays it: 16-bit mono samples at 48 kHz, faded at both ends; empty
    // when the build made no such clip or the decoder cannot be loaded.
    static QByteArray decodedClip(const QString &language, int pair, bool withLetter);

private:
    void sayNow();

    QString m_language;
    std::unique_ptr<PcmOutput> m_output;
    struct Request {
        int pair;
        bool withLetter;
    };
    std::optional<Request> m_wanted;
    // The samples of the clip being said; the output reads them while it plays.
    QByteArray m_playing;
};

} // namespace ui
