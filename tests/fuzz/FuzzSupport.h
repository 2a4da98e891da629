#pragma once
// What every fuzz target shares: a scratch program folder, one game whose
// holds never sleep, and a hard stop that libFuzzer reports as a finding.
#include "game/Game.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// Aborts with the message when the condition is false; libFuzzer then keeps
// the input as a crash.
#define FUZZ_CHECK(condition, message) ((condition) ? (void)0 : FuzzFail(__FILE__, __LINE__, #condition, (message)))
[[noreturn]] void FuzzFail(const char *file, int line, const char *condition, const QString &message);

// A fresh folder per process, on a memory file system when there is one so
// the synchronous writes cost nothing; removed when the process ends.
QString ScratchDir();
QString ScratchPath(const QString &name);
// Every entry of the scratch folder but the ones named (hidden ones too).
QStringList StrayEntries(const QStringList &expected);
void RemoveStrayEntries(const QStringList &keep);

QByteArray ReadFileBytes(const QString &path);
void WriteFileBytes(const QString &path, const QByteArray &bytes);

// The process's one game (a fresh one per input would cost a field canvas of
// a megabyte each time); its holds never sleep.
core::Game &FuzzGame();
// The message boxes the game asked for since the last reset.
int FuzzMessages();
// The game's state back to its start values, without a new field canvas,
// pointing into the scratch folder.
void ResetScratchGame();

// A QGuiApplication, so the field canvas can draw its texts.
void EnsureGuiApplication();

// The bytes as a list of byte lines by the rules of every text file of the
// game, written out plainly as the reference the fast readers are held to.
QList<QByteArray> ReferenceLines(const QByteArray &bytes);
