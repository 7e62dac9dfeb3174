# Loaded by the test's own Orca from its private HOME (never a user's): writes down, with the
# system's monotonic time, every utterance Orca hands to speech-dispatcher, how far the
# synthesiser got in it (the word marks Orca puts before each word, reported back as they are
# reached), when it began, ended or was cut off, and each message Orca keeps in its notification
# history (the braille flash shows the same text).
import os
import time

import speechd

import orca.speechdispatcherfactory as factory

try:  # Orca 43 (Debian 12) keeps the history in a module of its own
    import orca.notification_messages as notification_messages
except ImportError:  # Orca 48 (Debian 13) in its notification presenter
    notification_messages = None
    import orca.notification_presenter as notification_presenter

_log = open(os.environ["PAIRLINGS_SPEECH_LOG"], "a", buffering=1, encoding="utf-8")
_count = [0]


def _write(*fields):
    _log.write("\t".join([repr(time.monotonic())] + [str(f).replace("\t", " ").replace("\n", " ")
                                                   for f in fields]) + "\n")


_speak = factory.SpeechServer._speak


def _logged_speak(self, text, acss, **kwargs):
    if "callback" not in kwargs and isinstance(text, str):
        _count[0] += 1
        n = _count[0]

        def heard(kind, index_mark=None):
            _write("EVENT", n, kind, index_mark or "")

        kwargs["callback"] = heard
        kwargs["event_types"] = [speechd.CallbackType.BEGIN, speechd.CallbackType.END,
                                 speechd.CallbackType.CANCEL, speechd.CallbackType.INDEX_MARK]
        _write("SPEAK", n, text)
    return _speak(self, text, acss, **kwargs)


factory.SpeechServer._speak = _logged_speak

if notification_messages is not None:
    _save = notification_messages.saveMessage

    def _logged_save(message):
        _write("HISTORY", 0, message)
        return _save(message)

    notification_messages.saveMessage = _logged_save
else:
    _save_notification = notification_presenter.NotificationPresenter.save_notification

    def _logged_save_notification(self, message):
        _write("HISTORY", 0, message)
        return _save_notification(self, message)

    notification_presenter.NotificationPresenter.save_notification = _logged_save_notification
