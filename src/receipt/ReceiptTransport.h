#pragma once

#include "receipt/ReceiptProfile.h"

#include <QByteArray>
#include <QString>

// What became of bytes sent to the roll printer.
struct SendOutcome
{
    enum class Status {
        Sent,
        NotDirect, // the profile has no connection: slips go the page way
        CannotOpen, // no such device, port, host or print service
        Offline, // the printer says it is off line
        PaperOut,
        CoverOpen,
        NoAnswer, // the printer did not answer its status question in time
        Stalled, // the printer stopped taking data
        WriteFailed, // the connection broke while sending
        QueueFailed, // the print service refused the job
    };
    Status status = Status::Sent;
    QString detail; // the system's words, when it gave some
    qint64 written = 0; // bytes handed over
    bool ok() const { return status == Status::Sent; }
};

// Sends bytes to the printer the profile names. Nothing waits forever: the connection and the
// printer's state are settled within AnswerMs, and sending fails when the printer takes no byte
// for StallMs.
namespace ReceiptTransport {

constexpr int AnswerMs = 2000;
constexpr int StallMs = 2000;

SendOutcome send(const ReceiptProfile &profile, const QByteArray &bytes);

// The state the printer reports (DLE EOT): Sent when it is ready. Only serial and network
// printers answer; the others are taken as ready once they can be opened.
SendOutcome ask(const ReceiptProfile &profile);

// The outcome of the three status answers (DLE EOT 1, 2 and 4); a missing answer is -1.
SendOutcome::Status readStatus(int printer, int offlineCause, int paper);

// Where the bytes go, for messages: the device, port, host:port or queue.
QString target(const ReceiptProfile &profile);

// The message for an outcome that is not Sent, in the screen language.
QString message(const SendOutcome &outcome, const ReceiptProfile &profile);

} // namespace ReceiptTransport
