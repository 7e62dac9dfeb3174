# Loaded by the test's own Orca from its private HOME (never a user's): writes down, with the
# system's monotonic time, every utterance Orca hands to speech-dispatcher, how far the
# synthesiser got in it (the word marks Orca puts before each word, reported back as they are
# reached), when it began, ended or was cut off, and each message Orca keeps in its notification
# history (the braille flash shows the same text).
import os
import time

import speechd

import orca.notification_messages as notification_messages
import orca.speechdispatcherfactory as factory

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

_save = notification_messages.saveMessage


def _logged_save(message):
    _write("HISTORY", 0, message)
    return _save(message)


notification_messages.saveMessage = _logged_save
