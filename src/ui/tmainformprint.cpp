// The main window's File > Print: the whole list in its current order, with page headings.

#include <QApplication>
#include <QPrintDialog>
#include <QTableView>

#include "engine/cellformat.h"
#include "output/printlist.h"
#include "ui/busycursor.h"
#include "ui/labelpath.h"
#include "ui/tmainform.h"

namespace velmora {

namespace {

QString PrinterName(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                         : printer.printerName();
}

}  // namespace

void TMainForm::FilePrintClick() {
    const ScanResults& results = m_commands.Driver.Results;
    if (results.RowCount == 0) {
        return;
    }
    if (m_printDialog == nullptr) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog"));
        // The whole list is printed; pages and selections are not offered.
        m_printDialog->setOption(QAbstractPrintDialog::PrintToFile, true);
        m_printDialog->setOption(QAbstractPrintDialog::PrintSelection, false);
        m_printDialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
        m_printDialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    }
    if (m_printDialog->exec() != QDialog::Accepted) {
        return;
    }

    PrintInput input;
    input.Title = PrintTitle(QDateTime::currentDateTime(), QLocale::system());
    for (int section = 0; section < kColumnCount; ++section) {
        input.Captions[section] =
            m_rowModel.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        input.Widths[section] = m_mainList->columnWidth(section);
    }
    input.SourceLabel = m_commands.Driver.DirSourceLabel;
    input.TargetLabel = m_commands.Driver.DirTargetLabel;
    input.RowCount = static_cast<int>(results.RowList.size());
    const ComparisonOptions& options = m_commands.Driver.Options;
    input.CellText = [&results, &options](int row, Column cell) {
        return CellText(results, results.RowList[static_cast<size_t>(row)], cell, options);
    };
    // The printer's default font is the application's; a size in pixels would be read in the
    // printer's far smaller dots, so it is turned into points first.
    input.Font = QApplication::font();
    if (input.Font.pointSizeF() <= 0) {
        input.Font.setPointSizeF(input.Font.pixelSize() * 72.0 / logicalDpiY());
    }
    input.FitBasePath = SetPathLabel;

    QString failure;
    {
        const BusyCursor busy;
        failure = PrintList(*m_printer, input);
    }
    if (!failure.isEmpty()) {
        const QString where = PrinterName(*m_printer);
        m_interaction.ShowMessage(
            ErrorBox(QStringLiteral("Velmora"),
                     QStringLiteral("Cannot print the list on %1:\n%2")
                         .arg(where.isEmpty() ? QStringLiteral("\"\"") : where, failure)));
    }
}

}  // namespace velmora
