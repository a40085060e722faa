#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace qb {

// A failure of the request processor: its HRESULT (negative) and description.
struct ProcessorError
{
    qint32 hresult = 0;
    QString description;
    qint64 refusedBytes = 0; // kErrorAnswerTooLarge: the size of the answer refused
    // Whether the request reached QuickBooks' side, which may then have carried
    // it out though no answer came; false only where it is known not to have.
    bool requestHandedOver = true;
};

// The HRESULTs the link tells apart.
inline constexpr qint32 kErrorQuickBooksNotRunning = qint32(0x80040416u); // no company file open
inline constexpr qint32 kErrorSingleUserMode
    = qint32(0x80040422u); // file held by another application
inline constexpr qint32 kErrorClassNotRegistered
    = qint32(0x80040154u); // no request processor installed
inline constexpr qint32 kErrorNoSession = qint32(0x80004003u); // called without a session
inline constexpr qint32 kErrorInvalidArgument = qint32(0x80070057u);
inline constexpr qint32 kErrorTimeout = qint32(0x800705B4u); // no answer within the time-out
// The user stopped the wait for QuickBooks (a run's Stop, the wait's Cancel).
inline constexpr qint32 kErrorStopped = qint32(0x800704C7u);
// QuickBooks' answer was larger than the link takes: it never arrives.
inline constexpr qint32 kErrorAnswerTooLarge = qint32(0x80070718u);

// std::nullopt when the call succeeded.
using ProcessorStatus = std::optional<ProcessorError>;

// A value, or the error that kept it from coming.
template<typename T> struct ProcessorResult
{
    T value {};
    std::optional<ProcessorError> error;

    bool ok() const { return !error.has_value(); }
};

} // namespace qb
