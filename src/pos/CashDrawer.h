#pragma once

#include <QString>
#include <functional>

// The cash drawer hangs on a serial port and opens when it receives one byte. Its port number
// is the one line of "App_Cash.txt" in the program folder: 0 means there is no drawer. The
// counter windows use ports 1 to 8, the drawer window 1 to 9.
class CashDrawer
{
public:
    static constexpr int CounterHighestPort = 8;
    static constexpr int WindowHighestPort = 9;

    enum class Status {
        Opened, // the byte went out on the port
        NotUsed, // the file says 0
        OutOfRange, // a number the caller does not accept: nothing is done
        NoPortFile, // the file cannot be read
        NotANumber, // the file's text is not a whole number
        PortFailed, // the port cannot be opened or written
    };

    struct Outcome
    {
        Status status = Status::NotUsed;
        int port = 0; // the number read from the file
        QString device; // the serial device used for that port
        QString detail; // the system's error text, or the text read when it is not a number
        bool failed() const
        {
            return status == Status::NoPortFile || status == Status::NotANumber || status == Status::PortFailed;
        }
    };

    // "App_Cash.txt" in the program folder, whatever the letter case of the file on disk.
    static QString portFile();

    // Reads the port file and opens the drawer when the number is 1 .. highestPort.
    static Outcome open(int highestPort);

    // Sends the drawer's byte "0" (0x30) to port n: 300 baud, 8 data bits, no parity, one
    // stop bit, no flow control; waits until it is written, then closes the port.
    static Outcome pulse(int port);

    // The message for a failed outcome, in the screen language.
    static QString failureMessage(const Outcome &outcome);

    // What the drawer window shows after its button: the port number, the "no drawer" text
    // for 0, or the failure.
    static QString windowMessage(const Outcome &outcome);

    // Called with the device name while the port is still open, after the byte is written
    // (the serial component puts the previous line settings back when it closes the port, so
    // tests read the settings in use here). Empty by default.
    static void setOpenPortObserver(std::function<void(const QString &device)> observer);
};

// The counter's drawer: ports 1 to 8. Nothing is shown, except a failure to read the port file
// or to open the port, which is reported through the Prompter; the caller carries on either way.
CashDrawer::Outcome OpenCashDrawer();
