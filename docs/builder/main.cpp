// Builds the Documentation folder: the user guide, the brochure, the compressible-flow equations
// and the two verification documents, from the Markdown sources of docs/, with pictures of the
// real windows, the verification tables of the cases run through the engine, the numbers the
// documents derive from a formula computed from it and the charts drawn from it.
//
//   qmk_docbuild <docs folder> <data folder> <output folder> [<folder for the pictures as PNG>]
#include "docs/builder/qmkDocumentCharts.h"
#include "docs/builder/qmkDocumentRenderer.h"
#include "docs/builder/qmkDocumentValues.h"
#include "docs/builder/qmkVerificationTables.h"
#include "docs/builder/qmkWindowPictures.h"
#include "resources/qmkLogo.h"
#include "tools/verification/qmkVerificationCases.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <thread>

namespace {

struct Document {
    const char* Source;
    const char* FileName;
    const char* Title;
};

// The names under which the program opens them.
constexpr Document Documents[] = {
    {"user-guide.md", "QuenmarkForWindowsUserGuide.pdf", "Quenmark User Guide"},
    {"brochure.md", "QuenmarkBrochure.pdf", "Quenmark Brochure"},
    {"liquid-verification.md", "QuenmarkNonCompressibleResultsVerification.pdf",
     "Quenmark Liquids - Non-Compressible Results Verification"},
    {"gas-verification.md", "QuenmarkCompressibleResultsVerification.pdf",
     "Quenmark Gases - Compressible Results Verification"},
    {"equations.md", "QuenmarkCompressibleEquations.pdf", "Quenmark Flow Equations"},
};

QString ReadText(const QString& FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "documents: cannot read " << FileName.toStdString() << "\n";
        std::exit(EXIT_FAILURE);
    }
    return QString::fromUtf8(file.readAll());
}

// The generated parts: "{{table:<name>}}" and "{{summary:<document>}}" lines, the numbers
// "{{value:<name>}}" a document derives from a formula, "{{version}}". A part the builder does
// not know ends the build with a message: no document goes out with a hole in it.
QString Expand(QString Markdown, const std::vector<TVerificationResult>& Results) {
    static const QRegularExpression placeholder(
        QStringLiteral(R"(\{\{(table|summary|value):([a-z0-9-]+)\}\})"));
    QString expanded;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(Markdown); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        expanded += Markdown.mid(last, m.capturedStart() - last);
        const QString kind = m.captured(1);
        const QString name = m.captured(2);
        QString part;
        bool known = true;
        if (kind == QStringLiteral("value")) {
            known = qmk::docs::DocumentValue(name, Results, part);
        } else if (kind == QStringLiteral("table")) {
            part = name == QStringLiteral("standardconditions")
                       ? qmk::docs::StandardConditionsTable()
                       : qmk::docs::VerificationTable(name, Results);
            known = !part.isEmpty();
        } else {
            part = qmk::docs::VerificationSummary(name, Results);
        }
        if (!known) {
            std::cerr << "documents: unknown part " << m.captured(0).toStdString() << "\n";
            std::exit(EXIT_FAILURE);
        }
        expanded += part;
        last = m.capturedEnd();
    }
    expanded += Markdown.mid(last);
    expanded.replace(QStringLiteral("{{version}}"), QStringLiteral(QMK_VERSION));
    if (expanded.contains(QStringLiteral("{{"))) {
        std::cerr << "documents: a part in braces that the builder does not know is left\n";
        std::exit(EXIT_FAILURE);
    }
    return expanded;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr
            << "usage: qmk_docbuild <docs folder> <data folder> <output folder> [<png folder>]\n";
        return EXIT_FAILURE;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A window that waits for an answer must not hold the build up: after ten minutes the
    // builder gives up with a message.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::minutes(10));
        std::cerr << "documents: not finished after ten minutes, given up\n";
        std::_Exit(EXIT_FAILURE);
    }).detach();
    QApplication application(argc, argv);
    const QString sources = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(output);

    std::vector<TVerificationCase> cases;
    for (const char* file : {"verification/published_cases.csv", "verification/fluids_cases.csv"}) {
        const auto some =
            LoadVerificationCases((sources + QLatin1Char('/') + QLatin1String(file)).toStdString());
        cases.insert(cases.end(), some.begin(), some.end());
    }
    const std::vector<TVerificationResult> results = RunVerificationCases(cases);
    for (const TVerificationResult& r : results) {
        if (qEnvironmentVariableIsSet("QMK_DOC_LIST")) {
            std::cout << r.Case.Id << " " << r.Value << " " << r.Case.Reference << " "
                      << r.RelativeDifference * 100 << " % " << r.FlowRegime << " Z " << r.ZUsed
                      << "\n";
        }
        if (!r.WithinTolerance()) {
            std::cerr << "documents: verification case " << r.Case.Id
                      << " is outside its tolerance (" << r.RelativeDifference * 100 << " %)"
                      << (r.Solved ? "" : ": ") << r.Message << "\n";
        }
    }

    std::map<QString, QImage> images = qmk::docs::RenderWindowPictures(argv[2]);
    images[QStringLiteral("logo:")] = qmk::resources::LogoImage(QSize(1600, 206));
    images[QStringLiteral("chart:moody")] = qmk::docs::MoodyDiagram();
    for (const TVerificationCase& c : cases) {
        if (c.Id == "gas-general-ideal-pressure") {
            images[QStringLiteral("chart:gas-profile")] = qmk::docs::GasPressureProfiles(c);
        }
    }
    if (argc > 4) {
        QDir().mkpath(QString::fromLocal8Bit(argv[4]));
        for (const auto& [name, image] : images) {
            QString file = name;
            image.save(QString::fromLocal8Bit(argv[4]) + QLatin1Char('/') +
                       file.replace(QLatin1Char(':'), QLatin1Char('-')) + QStringLiteral(".png"));
        }
    }

    bool written = true;
    for (const Document& d : Documents) {
        QString markdown;
        try {
            markdown =
                Expand(ReadText(sources + QLatin1Char('/') + QLatin1String(d.Source)), results);
        } catch (const std::exception& e) {
            std::cerr << "documents: " << d.Source << ": " << e.what() << "\n";
            return EXIT_FAILURE;
        }
        written =
            qmk::docs::RenderMarkdownToPdf(markdown, images, QLatin1String(d.Title),
                                           output + QLatin1Char('/') + QLatin1String(d.FileName)) &&
            written;
    }
    return written ? EXIT_SUCCESS : EXIT_FAILURE;
}
