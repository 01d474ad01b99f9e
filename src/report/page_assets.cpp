// The page's style sheet and script.
#include "report/page_parts.h"

namespace report {

// Supplies the report page's CSS and JavaScript as two raw string literals. The script parses the
// JSON in the pairgrove-data element, decodes the member lists into row objects and gives them to
// Table objects, which write the HTML rows whose classes, such as n, p, q and shown, the style
// sheet formats. Each Table keeps all its rows in sort order, the filtered subset and the current
// page, so sorting reapplies the filter before rendering. Search filters the tables together and
// marks matching drawings. The script runs as soon as it is loaded, so the elements it looks up
// must already exist.
std::string page_style() {
  return R"(
:root{--sp0:#D55E00;--sp1:#0072B2;--ink:#1f2328;--muted:#5f6670;--line:#d8dce1;--bg:#f6f7f9}
*{box-sizing:border-box}
body{margin:0;font:15px/1.45 system-ui,-apple-system,"Segoe UI",Helvetica,Arial,sans-serif;color:var(--ink);background:var(--bg)}
header{background:#fff;border-bottom:1px solid var(--line);padding:18px 28px 10px;position:sticky;top:0;z-index:2}
header h1{margin:0;font-size:24px}
header p{margin:4px 0 6px;color:var(--muted)}
nav{display:flex;flex-wrap:wrap;align-items:center;gap:4px 18px}
nav a{color:var(--sp1);text-decoration:none;font-weight:600}
.search{margin-left:auto;display:flex;align-items:center;gap:10px}
.search input{font:inherit;padding:3px 8px;border:1px solid var(--line);border-radius:5px}
#search-status{color:var(--muted);font-size:13px;max-width:520px}
main{padding:8px 28px 40px;max-width:1640px}
section{background:#fff;border:1px solid var(--line);border-radius:8px;padding:14px 20px 18px;margin:18px 0;scroll-margin-top:110px}
h2{margin:0 0 10px;font-size:19px}
h3{margin:16px 0 6px;font-size:15px}
.sp0{color:var(--sp0);font-weight:600;white-space:nowrap}.sp1{color:var(--sp1);font-weight:600;white-space:nowrap}
.cards{display:flex;flex-wrap:wrap;gap:10px;margin:4px 0 12px}
.card{border:1px solid var(--line);border-radius:6px;padding:8px 14px;min-width:130px}
.card b{display:block;font-size:22px}
.card span{color:var(--muted);font-size:13px}
.cols{display:grid;grid-template-columns:minmax(0,660px) minmax(0,1fr);gap:32px;align-items:start}
@media (max-width:900px){.cols{grid-template-columns:1fr}}
table{border-collapse:collapse}
td,th{padding:3px 10px;border-bottom:1px solid var(--line);text-align:left;vertical-align:top}
th{font-weight:600;background:#fafbfc}
td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}
td.n{white-space:nowrap}
.facts th{background:none;color:var(--muted);font-weight:normal;white-space:nowrap}
.facts td{max-width:560px}
.note{color:var(--muted);font-size:13px;margin:6px 0}
.grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(520px,1fr));gap:16px}
figure{margin:0;border:1px solid var(--line);border-radius:6px;padding:10px 12px;scroll-margin-top:110px;content-visibility:auto;contain-intrinsic-size:auto 700px}
figure:target,figure.hit{outline:3px solid #f2c14e}
figcaption{font-size:14px;margin-bottom:4px}
.drawing{overflow-x:auto}
.drawing svg{display:block;margin:0 auto;max-width:100%;height:auto}
.kinds{font-size:13px;color:var(--muted);margin:4px 0 0}
.kinds span{display:inline-block;white-space:nowrap;margin-left:12px}
.kinds i{display:inline-block;width:22px;height:0;vertical-align:middle;margin-right:5px}
.terms{font-size:13px;margin:4px 0 0}
.members{font-size:12.5px;margin:4px 0 0;word-spacing:1px}
.members span[title],.data span[title]{text-decoration:underline dotted #b0b6bf}
.legend{position:sticky;top:96px;background:#fff;z-index:1;padding:4px 0;border-bottom:1px solid var(--line);margin-bottom:12px}
.legend svg{max-width:100%;height:auto}
.plot svg{max-width:100%;height:auto}
.table-wrap{overflow-x:auto}
table.data{font-size:13px;width:100%}
table.data th{cursor:pointer;user-select:none;vertical-align:bottom}
table.data th[aria-sort=ascending]::after{content:" \25B2"}
table.data th[aria-sort=descending]::after{content:" \25BC"}
table.data td.p{font-size:12px;min-width:220px}
table.data tr.shown{background:#fff6d6}
.q{color:var(--muted)}
.pager{display:flex;gap:10px;align-items:center;font-size:13px;color:var(--muted);margin:6px 0}
.pager button{font:inherit;padding:1px 10px}
a{color:var(--sp1)}
)";
}

// Pages, sorts and searches the tables, from the JSON data of the page.
std::string page_script() {
  // The literal ends at the first closing parenthesis followed by a double quote, so the script
  // must not contain that pair. LETTERS must keep the order of kAlphabet in page_data: with W = 2,
  // "10" decodes to 1 * 64 + 0 = 64. Row offsets must match too: a complex has 7 leading fields,
  // then two per species, so with two species its term is at index 11, and a core's, after 9
  // fields, at 13. Null numbers sort as Infinity, and ties keep their previous order. followHash
  // runs last because show may call clearSearch, which needs the search box and tables set.
  return R"(
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('pairgrove-data').textContent);
  var S = data.species.length, W = data.width, PAGE = 50;
  var LETTERS = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_', VALUE = {};
  for (var i = 0; i < 64; ++i) VALUE[LETTERS.charAt(i)] = i;
  function decode(code) {
    var out = [];
    for (var k = 0; k < code.length; k += W) {
      var v = 0;
      for (var j = 0; j < W; ++j) v = v * 64 + VALUE[code.charAt(k + j)];
      out.push(v);
    }
    return out;
  }
  function esc(s) { return String(s).replace(/[&<>"']/g, function (c) { return '&#' + c.charCodeAt(0) + ';'; }); }
  function symbol(l, k) { var p = data.proteins[l][k]; return p.length > 1 ? p[1] : p[0]; }
  function proteinHtml(l, k) {
    var p = data.proteins[l][k];
    if (p.length < 2) return esc(p[0]);
    return '<span title="' + esc(p[0] + (p[2] ? ', ' + p[2] : '')) + '">' + esc(p[1]) + '</span>';
  }
  function fixed(v, d) { return v === null ? '' : v.toFixed(d); }
  function prob(v) { return v === null ? '' : String(v); }
  function termHtml(t) {
    if (t === undefined || t < 0) return '';
    var x = data.terms[t];
    return esc(x[0]) + ' <span class="q">(' + x[1] + (S === 2 ? ', ' + esc(data.species[x[2]]) : '') + ', q ' + x[3] + ')</span>';
  }
  function speciesHtml(l) { return '<span class="sp' + l + '">' + esc(data.species[l]) + '</span>'; }

  // Rows with their member lists decoded; a column: label, sort key, cell.
  function members(row, at) {
    var m = [], inter = [];
    for (var l = 0; l < S; ++l) { inter.push(row[at + 2 * l]); m.push(decode(row[at + 2 * l + 1])); }
    return { m: m, inter: inter };
  }
  function numberColumn(label, key, text) { return { label: label, num: true, key: key, cell: text || key }; }
  function speciesColumns(columns) {
    for (var l = 0; l < S; ++l) {
      (function (l) {
        columns.push(numberColumn(speciesHtml(l) + '<br>proteins', function (r) { return r.m[l].length; }));
        columns.push(numberColumn(speciesHtml(l) + '<br>interactions', function (r) { return r.inter[l]; }));
      })(l);
    }
  }
  function tailColumns(columns, withTerms) {
    if (withTerms) {
      columns.push({ label: 'best GO term', num: false, cls: 'p',
                     key: function (r) { return r.term < 0 ? '' : data.terms[r.term][0]; },
                     cell: function (r) { return termHtml(r.term); } });
    }
    for (var l = 0; l < S; ++l) {
      (function (l) {
        columns.push({ label: speciesHtml(l) + '<br>members', num: false, cls: 'p',
                       key: function (r) { return r.m[l].map(function (k) { return symbol(l, k); }).join(', '); },
                       cell: function (r) { return r.m[l].map(function (k) { return proteinHtml(l, k); }).join(', '); } });
      })(l);
    }
  }
  function hasValues(rows, key) { return rows.some(function (r) { return r[key] !== null; }); }
  var drawn = { complexes: {}, selected: {} };
  data.drawn.complexes.forEach(function (n) { drawn.complexes[n] = true; });
  data.drawn.selected.forEach(function (n) { drawn.selected[n] = true; });
  var withTerms = data.terms !== null;

  function Table(container, columns, rows, rowId) {
    this.columns = columns; this.all = rows; this.rows = rows; this.page = 0; this.rowId = rowId;
    this.keep = null; this.sortColumn = -1; this.ascending = true;
    var head = columns.map(function (c) {
      return '<th' + (c.num ? ' class="n" data-type="number"' : ' data-type="text"') + ' aria-sort="none" tabindex="0" ' +
             'title="sort by this column">' + c.label + '</th>';
    }).join('');
    container.innerHTML = '<div class="pager"></div><table class="data"><thead><tr>' + head +
                          '</tr></thead><tbody></tbody></table><div class="pager"></div>';
    this.table = container.querySelector('table');
    this.body = this.table.tBodies[0];
    this.pagers = container.querySelectorAll('.pager');
    var self = this;
    Array.prototype.forEach.call(this.table.tHead.rows[0].cells, function (th, k) {
      th.addEventListener('click', function () { self.sortBy(k); });
      th.addEventListener('keydown', function (e) { if (e.key === 'Enter') self.sortBy(k); });
    });
    this.render();
  }
  Table.prototype.sortBy = function (k) {
    var c = this.columns[k];
    this.ascending = !(this.sortColumn === k && this.ascending);
    this.sortColumn = k;
    var up = this.ascending ? 1 : -1;
    var keyed = this.all.map(function (r, i) { return { r: r, k: c.key(r), i: i }; });
    keyed.sort(function (a, b) {
      var x = a.k, y = b.k;
      if (c.num) { if (x === null) x = Infinity; if (y === null) y = Infinity; }
      var d = x < y ? -1 : x > y ? 1 : 0;
      return d !== 0 ? d * up : a.i - b.i;
    });
    this.all = keyed.map(function (e) { return e.r; });
    Array.prototype.forEach.call(this.table.tHead.rows[0].cells, function (th, j) {
      th.setAttribute('aria-sort', j === k ? (up > 0 ? 'ascending' : 'descending') : 'none');
    });
    this.filter(this.keep, true);
  };
  Table.prototype.filter = function (keep, stay) {
    this.keep = keep;
    this.rows = keep ? this.all.filter(keep) : this.all;
    if (!stay) this.page = 0;
    this.page = Math.max(0, Math.min(this.page, Math.ceil(this.rows.length / PAGE) - 1));
    this.render();
  };
  Table.prototype.render = function () {
    var self = this, start = this.page * PAGE, end = Math.min(start + PAGE, this.rows.length);
    var html = '';
    for (var k = start; k < end; ++k) {
      var r = this.rows[k];
      html += '<tr id="' + this.rowId(r) + '">' + this.columns.map(function (c) {
        return '<td' + (c.num ? ' class="n"' : c.cls ? ' class="' + c.cls + '"' : '') + '>' + c.cell(r) + '</td>';
      }).join('') + '</tr>';
    }
    this.body.innerHTML = html;
    var pages = Math.max(1, Math.ceil(this.rows.length / PAGE));
    var text = this.rows.length === 0 ? 'no rows' : 'rows ' + (start + 1) + '&ndash;' + end + ' of ' + this.rows.length +
               (this.rows.length < this.all.length ? ' (of ' + this.all.length + ')' : '');
    Array.prototype.forEach.call(this.pagers, function (pager) {
      pager.innerHTML = '<button data-go="-1"' + (self.page === 0 ? ' disabled' : '') + '>&larr; previous</button>' +
                        '<span>' + text + ', page ' + (self.page + 1) + ' of ' + pages + '</span>' +
                        '<button data-go="1"' + (self.page + 1 >= pages ? ' disabled' : '') + '>next &rarr;</button>';
      Array.prototype.forEach.call(pager.querySelectorAll('button'), function (b) {
        b.addEventListener('click', function () { self.page += Number(b.getAttribute('data-go')); self.render(); });
      });
    });
  };
  // Goes to the page of a row and marks it; false when no row has that id.
  Table.prototype.show = function (id) {
    var find = function (rows) { for (var k = 0; k < rows.length; ++k) if (this.rowId(rows[k]) === id) return k; return -1; };
    var k = find.call(this, this.rows);
    if (k < 0 && find.call(this, this.all) >= 0) { clearSearch(); k = find.call(this, this.rows); }
    if (k < 0) return false;
    this.page = Math.floor(k / PAGE);
    this.render();
    var row = document.getElementById(id);
    row.className = 'shown';
    row.scrollIntoView({ block: 'center' });
    return true;
  };

  var complexRows = data.complexes.map(function (x) {
    var r = members(x, 7);
    r.n = x[0]; r.score = x[1]; r.threshold = x[2]; r.size = x[3]; r.p = x[4]; r.q = x[5]; r.family = x[6];
    r.term = withTerms ? x[7 + 2 * S] : -1;
    return r;
  });
  var columns = [
    { label: 'complex', num: true, key: function (r) { return r.n; },
      cell: function (r) { return drawn.complexes[r.n] ? '<a href="#complex-' + r.n + '">' + r.n + '</a>' : String(r.n); } },
    numberColumn('score', function (r) { return r.score; }, function (r) { return fixed(r.score, 2); }),
    numberColumn('threshold', function (r) { return r.threshold; }, function (r) { return fixed(r.threshold, 2); }),
    numberColumn('margin', function (r) { return r.score - r.threshold; },
                 function (r) { var m = r.score - r.threshold; return (m >= 0 ? '+' : '') + m.toFixed(2); }),
    numberColumn('vertices', function (r) { return r.size; })
  ];
  if (hasValues(complexRows, 'p')) {
    columns.push(numberColumn('p', function (r) { return r.p; }, function (r) { return prob(r.p); }));
    columns.push(numberColumn('q', function (r) { return r.q; }, function (r) { return prob(r.q); }));
  }
  speciesColumns(columns);
  columns.push(numberColumn('family', function (r) { return r.family; }));
  tailColumns(columns, withTerms);
  var complexTable = new Table(document.getElementById('complex-table'), columns, complexRows,
                               function (r) { return 'row-' + r.n; });

  var selectedTable = null, coreRows = [];
  if (data.selected !== null) {
    coreRows = data.selected.map(function (x) {
      var r = members(x, 9);
      r.rank = x[0]; r.n = x[1]; r.score = x[2]; r.threshold = x[3]; r.p = x[4]; r.q = x[5]; r.size = x[6];
      r.density = x[7]; r.family = x[8]; r.term = withTerms ? x[9 + 2 * S] : -1;
      return r;
    });
    var selectedColumns = [
      { label: 'selected', num: true, key: function (r) { return r.rank; },
        cell: function (r) { return drawn.selected[r.rank] ? '<a href="#selected-' + r.rank + '">' + r.rank + '</a>' : String(r.rank); } },
      { label: 'complex', num: true, key: function (r) { return r.n; },
        cell: function (r) { return '<a href="#row-' + r.n + '">' + r.n + '</a>'; } },
      numberColumn('score', function (r) { return r.score; }, function (r) { return fixed(r.score, 2); }),
      numberColumn('threshold', function (r) { return r.threshold; }, function (r) { return fixed(r.threshold, 2); })
    ];
    if (hasValues(coreRows, 'p')) {
      selectedColumns.push(numberColumn('p', function (r) { return r.p; }, function (r) { return prob(r.p); }));
      selectedColumns.push(numberColumn('q', function (r) { return r.q; }, function (r) { return prob(r.q); }));
    }
    selectedColumns.push(numberColumn('vertices', function (r) { return r.size; }));
    selectedColumns.push(numberColumn('density', function (r) { return r.density; }, function (r) { return fixed(r.density, 2); }));
    speciesColumns(selectedColumns);
    selectedColumns.push(numberColumn('family', function (r) { return r.family; }));
    tailColumns(selectedColumns, withTerms);
    selectedTable = new Table(document.getElementById('selected-table'), selectedColumns, coreRows,
                              function (r) { return 'core-' + r.rank; });
  }

  // The answer: the best complexes with their symbols and terms.
  var answerTable = null;
  if (data.answer !== null) {
    var answerRows = data.answer.rows.map(function (x) {
      var r = { m: [], sp: [] };
      r.rank = x[0]; r.n = x[1]; r.score = x[2]; r.p = x[3]; r.q = x[4]; r.same = x[5];
      for (var l = 0; l < S; ++l) { r.sp.push(x[6 + l]); r.m.push(decode(x[6 + l][2])); }
      return r;
    });
    var termCell = function (t) {
      return t === null ? '' : esc(t[1]) + ' <span class="q">(' + esc(t[0]) + (t[2] === null ? '' : ', q ' + t[2]) + ')</span>';
    };
    var answerColumns = [
      { label: 'rank', num: true, key: function (r) { return r.rank; },
        cell: function (r) {
          var drawnHere = data.answer.cores ? drawn.selected[r.rank] : false;
          return drawnHere ? '<a href="#selected-' + r.rank + '">' + r.rank + '</a>' : String(r.rank);
        } },
      { label: 'complex', num: true, key: function (r) { return r.n; },
        cell: function (r) { return '<a href="#row-' + r.n + '">' + r.n + '</a>'; } },
      numberColumn('score', function (r) { return r.score; }, function (r) { return fixed(r.score, 2); })
    ];
    if (hasValues(answerRows, 'p')) {
      answerColumns.push(numberColumn('p', function (r) { return r.p; }, function (r) { return prob(r.p); }));
      answerColumns.push(numberColumn('q', function (r) { return r.q; }, function (r) { return prob(r.q); }));
    }
    for (var l = 0; l < S; ++l) {
      (function (l) {
        answerColumns.push(numberColumn(speciesHtml(l) + '<br>proteins', function (r) { return r.sp[l][0]; }));
        answerColumns.push({ label: speciesHtml(l) + '<br>symbols', num: false, cls: 'p',
                             key: function (r) { return r.sp[l][1]; },
                             cell: function (r) { return esc(r.sp[l][1]).replace(/,/g, ', '); } });
        if (data.answer.terms) {
          [['component', 3], ['process', 4]].forEach(function (what) {
            answerColumns.push({ label: speciesHtml(l) + '<br>' + what[0], num: false, cls: 'p',
                                 key: function (r) { var t = r.sp[l][what[1]]; return t === null ? '' : t[1]; },
                                 cell: function (r) { return termCell(r.sp[l][what[1]]); } });
          });
        }
      })(l);
    }
    if (data.answer.same) {
      answerColumns.push({ label: 'same component', num: false, key: function (r) { return r.same ? 'yes' : 'no'; },
                           cell: function (r) { return r.same ? 'yes' : 'no'; } });
    }
    answerTable = new Table(document.getElementById('answer-table'), answerColumns, answerRows,
                            function (r) { return 'best-' + r.rank; });
  }

  // Links to a row of a table: its page is shown.
  function followHash() {
    var id = decodeURIComponent(location.hash.slice(1));
    if (/^row-\d+$/.test(id)) complexTable.show(id);
    else if (selectedTable && /^core-\d+$/.test(id)) selectedTable.show(id);
  }
  window.addEventListener('hashchange', followHash);

  // The search: each word names proteins by id or symbol (whole, in any
  // case; else the ids and symbols that start with it); the tables keep the
  // complexes that hold a protein of every word, and the drawings mark them.
  var input = document.getElementById('search'), status = document.getElementById('search-status');
  var byName = null;  // per species: lower-case id or symbol -> proteins, made at the first search
  function nameIndex() {
    byName = [];
    for (var l = 0; l < S; ++l) {
      var names = {};
      data.proteins[l].forEach(function (p, k) {
        [p[0], p.length > 1 ? p[1] : null].forEach(function (name) {
          if (!name) return;
          var key = name.toLowerCase();
          (names[key] = names[key] || []).push(k);
        });
      });
      byName.push(names);
    }
  }
  function findProteins(word) {
    if (byName === null) nameIndex();
    var key = word.toLowerCase(), found = [], l;
    for (l = 0; l < S; ++l) (byName[l][key] || []).forEach(function (k) { found.push([l, k]); });
    if (found.length === 0 && key.length >= 2) {
      for (l = 0; l < S; ++l) {
        for (var name in byName[l]) {
          if (name.lastIndexOf(key, 0) === 0) byName[l][name].forEach(function (k) { found.push([l, k]); });
        }
      }
    }
    return found;
  }
  function holds(sets) {
    return function (r) {
      return sets.every(function (set) {
        for (var l = 0; l < S; ++l) for (var k = 0; k < r.m[l].length; ++k) if (set[l][r.m[l][k]]) return true;
        return false;
      });
    };
  }
  function markDrawings(ids) {
    Array.prototype.forEach.call(document.querySelectorAll('figure.complex'), function (figure) {
      var hit = false;
      Array.prototype.forEach.call(figure.querySelectorAll('.vertex[data-v]'), function (g) {
        var parts = g.getAttribute('data-v').split('|'), found = false;
        for (var l = 0; l < S && l < parts.length; ++l) if (ids && ids[l][parts[l]]) found = true;
        g.classList.toggle('found', found);
        hit = hit || found;
      });
      figure.classList.toggle('hit', hit);
    });
  }
  function clearSearch() {
    input.value = '';
    status.textContent = '';
    complexTable.filter(null);
    if (selectedTable) selectedTable.filter(null);
    if (answerTable) answerTable.filter(null);
    markDrawings(null);
  }
  function search() {
    var words = input.value.split(/[\s,;]+/).filter(function (w) { return w.length > 0; });
    if (words.length === 0) { clearSearch(); return; }
    var sets = [], ids = [], shown = [], missing = [];
    for (var l = 0; l < S; ++l) ids.push({});
    words.forEach(function (word) {
      var found = findProteins(word), set = [];
      for (var l = 0; l < S; ++l) set.push({});
      found.forEach(function (f) {
        set[f[0]][f[1]] = true;
        var p = data.proteins[f[0]][f[1]];
        ids[f[0]][p[0]] = true;
        if (shown.length < 6) shown.push(p.length > 1 && p[1] !== p[0] ? p[1] + ' (' + p[0] + ')' : p[0]);
      });
      if (found.length === 0) missing.push(word);
      sets.push(set);
    });
    var keep = holds(sets);
    complexTable.filter(keep);
    if (selectedTable) selectedTable.filter(keep);
    if (answerTable) answerTable.filter(keep);
    markDrawings(ids);
    var text;
    if (missing.length > 0) {
      text = 'no protein of the complexes is named ' + missing.join(', ');
    } else {
      text = shown.join(', ') + (shown.length === 6 ? ', ...' : '') + ': ' + complexTable.rows.length + ' complexes' +
             (selectedTable ? ', ' + selectedTable.rows.length + ' selected cores' : '');
    }
    status.textContent = text;
  }
  var pending = null;
  input.addEventListener('input', function () { clearTimeout(pending); pending = setTimeout(search, 200); });
  input.addEventListener('keydown', function (e) { if (e.key === 'Enter') { clearTimeout(pending); search(); } });
  followHash();
  document.documentElement.setAttribute('data-ready', '1');
  window.pairgrove = { data: data, complexTable: complexTable, selectedTable: selectedTable, answerTable: answerTable,
                       search: search, input: input };
})();
)";
}

}  // namespace report
