// What the page writes itself: CSV, as spreadsheets here open it. Pure, no
// page and no module: `node --test` checks it as it is.

// A cell: quoted when it holds a separator, a quote or a line end; one that
// a spreadsheet would take for a formula (a file named "=HYPERLINK(…).xml")
// starts with an apostrophe, as spreadsheet guidance says, and shows as text.
export function celulaCsv(texto) {
    const t = /^[=+\-@\t\r]/.test(texto) ? "'" + texto : texto;
    return /[";\n\r]/.test(t) ? `"${t.replace(/"/g, '""')}"` : t;
}

// Rows of cells: ";" between cells, CR LF after each row, UTF-8 with its mark.
export function textoCsv(linhas) {
    return '\ufeff' + linhas.map((l) => l.map(celulaCsv).join(';')).join('\r\n') + '\r\n';
}
