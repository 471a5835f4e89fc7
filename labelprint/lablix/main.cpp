// Lablix: prints one batch of labels from "Bar1.ini" and its data file, then
// ends. On a failure its window offers to run the job again.
#include "ez2000.h"
#include "lablix.h"
#include "labelui.h"
#include "publib.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#include <exception>
#include <iostream>

using namespace qx::labelprint;

namespace {

// Runs the whole job once; false (after showing the error) when it failed.
bool RunJob(const TLabelUi& ui) {
    try {
        auto lib = CreateEz2000Lib();
        const TBarPrintResult r =
            BarPrint(ResolvePath("Bar1.ini"), ResolvePath("output.ini"), *lib, TLablixPaths::FromEnvironment());
        if (r == TBarPrintResult::FirstRun)
            std::cerr << "Lablix: first run recorded; nothing printed. The printer device comes from "
                         "[Label] port or QX_LABEL_DEVICE."
                      << std::endl;
        return true;
    } catch (const std::exception& e) {
        ui.ShowError(e.what());
        return false;
    }
}

class TForm1 : public QMainWindow {
public:
    explicit TForm1(const TLabelUi& ui) : ui_(ui) {
        setWindowTitle(QStringLiteral("Lablix"));
        menuBar()->addMenu(QStringLiteral("Varazad Ududadi ZE"));
        auto* client = new QWidget(this);
        auto* row = new QHBoxLayout(client);
        row->setContentsMargins(0, 0, 0, 0);
        auto* button1 = new QPushButton(QStringLiteral("Bar Printer Procedure"), client);
        auto* button2 = new QPushButton(QStringLiteral("Exit"), client);
        row->addWidget(button1);
        row->addWidget(button2);
        client->setFixedSize(383, 20);
        setCentralWidget(client);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        connect(button1, &QPushButton::clicked, this, [this] { Button1Click(); });
        connect(button2, &QPushButton::clicked, this, [] { QApplication::exit(kExitError); });
    }

private:
    void Button1Click() {
        if (RunJob(ui_)) QApplication::exit(kExitOk);
    }
    const TLabelUi& ui_;
};

}  // namespace

int main(int argc, char** argv) {
    TLabelUi ui(argc, argv, "Varazad Ududadi ZE");
    if (RunJob(ui)) return kExitOk;
    if (!ui.Interactive()) return kExitError;
    TForm1 form(ui);
    form.show();
    return QApplication::exec();
}
