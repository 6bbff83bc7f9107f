/*
 * Turns the current call stack into text with backtrace and backtrace_symbols, demangling each
 * frame's C++ name, and records it in each RuntimeException as it is built. readableFrame
 * reformats one symbol line and returns the raw line when it finds no name. captureStack falls
 * back to bare hexadecimal addresses when no symbols can be had.
 */
#include "framework/runtimeexception.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <cstdlib>
#include <memory>

namespace fw {

namespace {

// "binary(mangled+0x1f) [0x4005d4]" becomes "binary: demangled+0x1f [0x4005d4]".
QString readableFrame(const char* raw) {
    const QString text = QString::fromLocal8Bit(raw);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype plus = text.indexOf(QLatin1Char('+'), open + 1);
    const qsizetype close = text.indexOf(QLatin1Char(')'), open + 1);
    // Frames without a parenthesised name, or with an empty one as in "bin(+0x1f) [0x4005d4]", are
    // left as they are.
    if (open < 0 || plus < 0 || close < 0 || plus > close || plus == open + 1) return text;
    const QByteArray mangled = text.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = -1;
    // __cxa_demangle allocates its result with malloc, so it is released with free. A name it
    // cannot demangle (status not 0), such as a C function's, is shown as written.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status),
                                                std::free);
    const QString symbol = (status == 0 && name) ? QString::fromLocal8Bit(name.get()) : QString::fromLocal8Bit(mangled);
    return text.left(open) + QStringLiteral(": ") + symbol + text.mid(plus, close - plus) + text.mid(close + 1);
}

} // namespace

QStringList captureStack(int skip) {
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    // At most 64 frames are taken; deeper stacks lose their outermost frames.
    const int n = backtrace(frames, kMaxFrames);
    QStringList out;
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
    // Frame 0 is this function itself.
    for (int i = 1 + skip; i < n; ++i) {
        if (symbols) out << readableFrame(symbols.get()[i]);
        else out << QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(frames[i]), 16);
    }
    return out;
}

RuntimeException::RuntimeException(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message), m_stack(captureStack(1)) {}

} // namespace fw
