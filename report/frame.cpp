/*
 * Writes the head and the tail of a PostScript report; the plots in between are appended by other
 * methods of feedphase. PSfileheader goes first, since it empties the file, and asks on the
 * console for a title and a colour choice. It leaves that choice in colorplot and slide, which
 * aplot reads later. Its prologue defines the mm operator the plots' coordinates use and issues a
 * save, which PSfile_end matches with a restore, so the tail must come last.
 */
#include "report/frame.h"

#include <cctype>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "model/console.h"
#include "model/feedphase.h"
#include "model/number_text.h"
#include "model/stop.h"
#include "report/report_file.h"

std::string ps_string(const char* text)
{
    std::string s;
    for (const char* p = text; *p; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == '\r' || ch == '\f') {  // would end the line
            // Three octal digits, high to low: a CR, 13, gives 0, 1 and 5, so \015.
            const char octal[] = {'\\', char('0' + (ch >> 6)), char('0' + ((ch >> 3) & 7)),
                                  char('0' + (ch & 7))};
            s.append(octal, sizeof octal);
            continue;
        }
        if (ch == '\\' || ch == '(' || ch == ')')
            s += '\\';
        s += *p;
    }
    return s;
}

std::string creation_date(const std::tm& t)
{
    static const char* const months[12] = {"January", "February", "March",     "April",
                                           "May",     "June",     "July",      "August",
                                           "September", "October", "November", "December"};
    // Hour 14 becomes 2 pm and 12 stays 12 pm, while the hour after midnight is written as 0 am.
    const int hour = t.tm_hour > 12 ? t.tm_hour - 12 : t.tm_hour;
    std::ostringstream s;
    s << months[t.tm_mon] << ' ' << t.tm_mday << ", " << 1900 + t.tm_year << ' ' << hour << ':'
      << std::setfill('0') << std::setw(2) << t.tm_min << ':' << std::setw(2) << t.tm_sec
      << (t.tm_hour < 12 ? " am" : " pm");
    return s.str();
}

// The rest of the current line up to its newline, at most size - 1
// characters; the newline stays unread. An empty line gives "", and so
// does the end of input (which sets the error state). The carriage return
// of a CR LF line end is not part of the text.
static void read_line_text(std::istream& in, char* buf, int size)
{
    buf[0] = '\0';
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return;
    }
    int n = 0;
    while (n < size - 1) {
        const int ch = in.peek();
        if (ch == std::char_traits<char>::eof()) {
            // Input that ends after some characters still counts as a line; only an end with
            // nothing read fails.
            if (n == 0)
                in.setstate(std::ios::failbit);
            break;
        }
        if (ch == '\n')
            break;
        buf[n++] = static_cast<char>(in.get());
    }
    // A CR is dropped only when the newline follows it. A lone one stays in the text and ps_string
    // escapes it.
    if (n > 0 && buf[n - 1] == '\r' && in.peek() == '\n')
        --n;
    buf[n] = '\0';
}

// If localtime gives null, the day is set to 1, because a zeroed tm would print as "January 0,
// 1900".
static std::tm local_time_now()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (const std::tm* t = std::localtime(&now))
        local = *t;
    else
        local.tm_mday = 1;
    return local;
}

void feedphase::PSfileheader(const char* ofname)
{
    // Opened before the questions, so a bad name stops the program before anything is typed.
    std::ofstream out = create_report_file(ofname);
    if (!out.is_open()) {
        std::cout << "Cannot open output file. \n";
        stop_program(1);
    }

    char ps_title[LINESIZE];
    char color = '\0';
    clear_input(std::cin);
    discard_line(std::cin);
    std::cout << nl << " Title line for output graph: " << std::flush;
    read_line_text(std::cin, ps_title, LINESIZE);
    // read_line_text left the newline unread, along with whatever of the title went past LINESIZE
    // - 1 characters.
    discard_line(std::cin);
    std::cout << nl << " Plot in color (Y or N)? " << std::flush;
    read_char(std::cin, color);
    // S, which the prompt does not offer, is colour with slide at 1; aplot then draws its curve 3
    // points wide instead of 2. Any other answer leaves both settings as they were.
    switch (std::toupper(static_cast<unsigned char>(color))) {
    case 'N': colorplot = 0; slide = 0; break;
    case 'Y': colorplot = 1; slide = 0; break;
    case 'S': colorplot = 1; slide = 1; break;
    default: break;
    }

    const std::string date = creation_date(local_time_now());
    const std::string title = ps_string(ps_title);

    // The title is centred on x = 306 points: half its stringwidth is subtracted, so one 200
    // points wide starts at 206. The mm factor is 72 / 25.4 points.
    out << "%!PS-Adobe-3.0 EPSF-3.0" << nl
        << "%! PostScript " << nl
        << "%%BoundingBox: 60 60 550 715" << nl
        << "%%Title: (" << title << ") " << nl
        << "%%Creator: SORKANEV by VIRNO (ex TASKE)" << nl
        << "%%CreationDate: " << date << nl
        << "%%DocumentNeededResources: font Times-Bold Helvetica-Bold Symbol" << nl
        << "%%+ font Times-BoldItalic" << nl
        << "%%EndComments" << nl
        << "save" << nl
        << "/mm { 2.834646 mul } def" << nl
        << "/in { 72 mul } def" << nl
        << "/Times-Bold findfont" << nl
        << "18 scalefont" << nl
        << "setfont" << nl
        << " (" << title << ") stringwidth pop" << nl
        << " 2 div neg 306 add 9.7 in moveto" << nl
        << " (" << title << ") show " << nl
        << "% spare lines for editing a lambda into title" << nl
        << "%/Symbol findfont 18 scalefont setfont (l) show " << nl
        << "%/Times-Bold findfont 18 scalefont setfont " << nl
        << " (Figure 18) stringwidth pop" << nl
        << " 2 div neg 306 add 9.3 in moveto" << nl
        << " () show " << nl
        << " %(Figure X) show " << nl
        << "/Times-Bold findfont" << nl
        << "12 scalefont" << nl
        << "setfont" << nl
        << "  0.95 in 6.5 in  moveto " << nl
        << std::setprecision(3)
        << " (Dish diameter = " << num{refl_dia} << ") show" << nl
        << "/Symbol findfont 12 scalefont setfont ( l) show " << nl
        << "/Times-Bold findfont" << nl
        << "12 scalefont" << nl
        << "setfont" << nl
        << "  2.6 in 6.5 in  moveto " << nl
        << " (Feed diameter = " << num{feed_dia} << ") show" << nl
        << "/Symbol findfont 12 scalefont setfont ( l) show " << nl;
}

// The append mode keeps the header and the plots already written.
void feedphase::PSfile_end(const char* ofname)
{
    std::ofstream out = append_report_file(ofname);
    out << "restore" << nl << "showpage" << nl << "%%EOF" << nl;
}
