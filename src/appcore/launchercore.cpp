/*
 * Holds the launcher's decisions: hit tests on the scaled start picture, where a file goes by its
 * extension, the bundle folder, and error-box text.
 */
#include "appcore/launchercore.h"

#include "rtl/fileutils.h"
#include "rtl/strutils.h"

bool InImageRect(double X, double Y, double ImageW, double ImageH, double PicW, double PicH,
                 const TBildRect &R)
{
    if (ImageW <= 0 || ImageH <= 0)
        return false; // a control without area shows nothing to click on
    // Scales the window point to picture pixels. At half size (ImageW 604, ImageH 371.5), X 500
    // and Y 100 give px 1000 and py 200, which lie inside VIRERURECT.
    const double px = X / ImageW * PicW;
    const double py = Y / ImageH * PicH;
    return R.Left <= px && px <= R.Right && R.Top <= py && py <= R.Bottom;
}

TBildTreffer BildTreffer(double X, double Y, double ImageW, double ImageH)
{
    TBildTreffer t;
    // VIRERURECT ends at row 330 and VUVIRERECT starts at 393, so at most one of the two is set.
    t.See = InImageRect(X, Y, ImageW, ImageH, StartBildBreite, StartBildHoehe, VIRERURECT);
    t.Set = InImageRect(X, Y, ImageW, ImageH, StartBildBreite, StartBildHoehe, VUVIRERECT);
    return t;
}

TDateiZiel DateiZiel(const std::string &FileName)
{
    const std::string ext = rtl::UpperCase(rtl::ExtractFileExt(FileName));
    // ".6pm" becomes ".6PM", whose characters 2 and 3 are 'P' and 'M'. A shorter extension such as
    // ".PM" never matches.
    if (ext.size() >= 4 && ext[2] == 'P' && ext[3] == 'M')
        return zi_multipoint;
    return zi_viewer;
}

std::optional<std::string> BundleContentsFolder(const std::string &ExePath)
{
    const std::size_t p = rtl::Pos("MacOS/DOZevuz", ExePath);
    // p is read as a 1-based position, with 0 for not found. substr(0, p - 1) keeps everything
    // before "MacOS/".
    if (p <= 1)
        return std::nullopt; // no bundle, or nothing in front of it

    return ExePath.substr(0, p - 1);
}

std::string DateiFehlerText(const std::string &FileName, const std::string &Text)
{
    if (FileName.empty() || Text.find(FileName) != std::string::npos)
        return Text;
    return FileName + "\n\n" + Text;
}
