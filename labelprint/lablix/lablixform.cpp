/*
 * Builds a fixed-size window whose two buttons drive the callbacks handed to the constructor: one
 * runs the job again and ends the program once it succeeds, the other ends it with the error code.
 */
#include "lablixform.h"

#include "labelui.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

namespace qx::labelprint {

TForm1::TForm1(std::function<bool()> job, std::function<void(int)> finish)
    : job_(std::move(job)), finish_(std::move(finish)) {
  setWindowTitle(QStringLiteral("Lablix"));
  menuBar()->addMenu(QStringLiteral("Varazad Ududadi ZE"));
  auto* client = new QWidget(this);
  auto* row = new QHBoxLayout(client);
  row->setContentsMargins(0, 0, 0, 0);
  auto* button1 = new QPushButton(QStringLiteral("Bar Printer Procedure"), client);
  auto* button2 = new QPushButton(QStringLiteral("Exit"), client);
  button1->setObjectName(QStringLiteral("Button1"));
  button2->setObjectName(QStringLiteral("Button2"));
  row->addWidget(button1);
  row->addWidget(button2);
  client->setFixedSize(383, 20);
  setCentralWidget(client);
  // Ties the window to the size hint of its layout, so it cannot be resized around the fixed
  // client area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  connect(button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm1::Button1Click() {
  // A failed job leaves the window open for another press.
  if (job_()) finish_(kExitOk);
}

void TForm1::Button2Click() { finish_(kExitError); }

} // namespace qx::labelprint
