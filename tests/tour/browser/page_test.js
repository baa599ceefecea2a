// Opens the tour's index.html, the comparison of two records and that of several in headless
// Chromium at 1280 pixels, as a reader would, and checks: every picture has loaded, the matrix
// has one row per step, one column group per configuration and (comparisons) a column per
// record in each, nothing scrolls sideways, every table cell holds its text. On index.html, at
// 1280 and at 400 pixels, each thumbnail shows its picture's changed part (as record.json gives
// it), no number is broken over two lines, and at 400 the pictures of a step stand in one column.
// The pages at the bounds of the layout (--layouts: many columns, long keys) are checked for no
// sideways scroll and cells that hold their text alone: their tables may scroll sideways in their
// own boxes, the page may not. With --difference-pictures=1, the comparison pages show difference
// pictures, each of its A picture's size and linked to itself for 1:1. Saves a screenshot of each
// page, and of index.html at 400 pixels.
// Usage: node page_test.js [--index=<index.html> --record=<record.json>
//          --compare=<compare.html> --record-a=<record.json> --record-b=<record.json>
//          --compare-many=<compare.html> --records-many=<record.json>,<record.json>,...]
//          [--layouts=<page>,<page>,...] [--difference-pictures=1] --screenshots=<folder>
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');

const args = Object.fromEntries(process.argv.slice(2).map((arg) => {
    const i = arg.indexOf('=');
    return [arg.slice(2, i), arg.slice(i + 1)];
}));

// Debian's chromium, wherever PATH has it.
function findChromium() {
    for (const folder of (process.env.PATH || '').split(path.delimiter)) {
        const candidate = path.join(folder, 'chromium');
        try {
            fs.accessSync(candidate, fs.constants.X_OK);
            return candidate;
        } catch (e) { /* not here */ }
    }
    throw new Error('chromium not found on PATH (scripts/setup installs it)');
}

function recordShape(...files) {
    const configurations = new Set();
    const steps = new Set();
    for (const file of files) {
        const record = JSON.parse(fs.readFileSync(file, 'utf8'));
        for (const configuration of record.configurations) {
            configurations.add(configuration.key);
            for (const step of configuration.steps)
                steps.add(step.key);
        }
    }
    return { configurations: configurations.size, steps: steps.size, records: files.length > 1 ? files.length : 0 };
}

// What the reader sees of each step's pictures: for each thumbnail, the part of the picture in
// sight (in the picture's pixels), whether the pictures of a step share one left edge, and
// every number that takes more than one line.
async function readThumbnails(page) {
    return page.evaluate(() => {
        const steps = [];
        for (const heading of document.querySelectorAll('h2[id^="step-"]')) {
            let grid = heading.nextElementSibling;
            while (grid && !grid.classList.contains('pictures'))
                grid = grid.nextElementSibling;
            const figures = Array.from(grid.querySelectorAll('figure'));
            const thumbs = figures.map((figure) => {
                const box = figure.querySelector('a.thumb');
                if (!box)
                    return null;
                const img = box.querySelector('img');
                const b = box.getBoundingClientRect();
                const i = img.getBoundingClientRect();
                const scale = i.width / img.naturalWidth;
                return { left: (b.left - i.left) / scale, top: (b.top - i.top) / scale,
                         right: (b.right - i.left) / scale, bottom: (b.bottom - i.top) / scale,
                         href: box.getAttribute('href'), src: img.getAttribute('src') };
            });
            steps.push({ key: decodeURIComponent(heading.id.slice(5)), thumbs,
                         lefts: figures.map((f) => Math.round(f.getBoundingClientRect().left)) });
        }
        const broken = Array.from(document.querySelectorAll('.num'))
            .filter((n) => n.getClientRects().length > 1).map((n) => n.textContent);
        return { steps, broken, numbers: document.querySelectorAll('.num').length };
    });
}

// Each thumbnail against the record: the changed part in sight, at most the whole picture, a
// link to the picture itself; a narrow window stacks the pictures.
function checkThumbnails(seen, record, width, fail) {
    const stepsByKey = record.configurations.map((c) => Object.fromEntries(c.steps.map((s) => [s.key, s])));
    let cCropped = 0, cChanged = 0;
    for (const step of seen.steps) {
        step.thumbs.forEach((thumb, i) => {
            const picture = stepsByKey[i][step.key] && stepsByKey[i][step.key].picture;
            if (!picture || !('changed' in picture))
                return;
            ++cChanged;
            const where = `${step.key}, configuration ${i + 1}, at ${width}`;
            if (!thumb)
                return fail(`${where}: no thumbnail`);
            if (thumb.href !== thumb.src || thumb.href !== picture.file)
                fail(`${where}: links to ${thumb.href}, not its picture ${picture.file}`);
            const changed = picture.changed || { left: 0, top: 0, right: picture.width, bottom: picture.height };
            const slack = 0.5;  // rounding of fractional layout
            if (thumb.left > changed.left + slack || thumb.top > changed.top + slack ||
                thumb.right < changed.right - slack || thumb.bottom < changed.bottom - slack)
                fail(`${where}: shows ${JSON.stringify(thumb)} of the changed ${JSON.stringify(changed)}`);
            if (thumb.left < -slack || thumb.top < -slack || thumb.right > picture.width + slack ||
                thumb.bottom > picture.height + slack)
                fail(`${where}: shows ${JSON.stringify(thumb)}, past the picture`);
            if (thumb.right - thumb.left < picture.width - 1)
                ++cCropped;
        });
        if (width < 720 && new Set(step.lefts).size > 1)
            fail(`${step.key} at ${width}: its pictures stand side by side (${step.lefts.join(', ')})`);
    }
    if (cChanged > 0 && cCropped === 0)
        fail(`no thumbnail at ${width} shows less than its whole picture`);
    for (const number of seen.broken)
        fail(`at ${width} the number ${number} is broken over two lines`);
    if (seen.numbers === 0)
        fail(`at ${width} no number is marked to stay whole`);
    return cCropped;
}

// The cells of the matrix and of the configurations' table whose text (or mark) reaches out of
// the cell, as "td "...": 120px of text in a cell 4px wide"; and the narrowest data cell.
function cellsOverflowing() {
    const overflowing = [];
    let narrowest = Infinity;
    for (const cell of document.querySelectorAll('table.matrix td, table.matrix th, table.configurations td, table.configurations th')) {
        const box = cell.getBoundingClientRect();
        if (cell.tagName === 'TD')
            narrowest = Math.min(narrowest, box.width);
        const range = document.createRange();
        range.selectNodeContents(cell);
        for (const r of range.getClientRects()) {
            if (r.width === 0 || r.height === 0)
                continue;
            if (r.left < box.left - 1 || r.right > box.right + 1 || r.top < box.top - 1 || r.bottom > box.bottom + 1) {
                overflowing.push(`${cell.tagName.toLowerCase()} "${cell.textContent.slice(0, 40)}": ` +
                                 `${Math.round(r.width)}px of text in a cell ${Math.round(box.width)}px wide`);
                break;
            }
        }
    }
    return { overflowing, narrowest: Math.round(narrowest) };
}

// No sideways scroll of the page, every cell's text inside its cell.
async function checkLayout(page, fail, width = 1280) {
    const seen = await page.evaluate(() => ({
        scrollWidth: document.documentElement.scrollWidth,
        clientWidth: document.documentElement.clientWidth,
        boxes: Array.from(document.querySelectorAll('.wide')).filter((box) => box.scrollWidth > box.clientWidth).length,
    }));
    const cells = await page.evaluate(cellsOverflowing);
    if (seen.scrollWidth > seen.clientWidth)
        fail(`scrolls sideways at ${width} pixels: ${seen.scrollWidth} wide`);
    for (const cell of cells.overflowing.slice(0, 5))
        fail(`text out of its cell: ${cell}`);
    if (cells.overflowing.length > 5)
        fail(`and ${cells.overflowing.length - 5} more cells`);
    return `${seen.scrollWidth} of ${width} pixels wide, ${seen.boxes} tables scrolling in their box, ` +
           `narrowest cell ${cells.narrowest} px`;
}

async function checkLayoutPage(browser, file, screenshot, failures) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    const name = path.relative(path.dirname(path.dirname(file)), file);
    const layout = await checkLayout(page, (what) => failures.push(`${name}: ${what}`));
    const height = await page.evaluate(() => document.documentElement.scrollHeight);
    await page.screenshot({ path: screenshot, clip: { x: 0, y: 0, width: 1280, height: Math.min(height, 4000) }, fullPage: true });
    console.log(`${name}: ${layout}; screenshot ${screenshot}`);
    await page.close();
}

async function checkPage(browser, file, shape, screenshot, failures, options = {}) {
    const width = options.width || 1280;
    const page = await browser.newPage({ viewport: { width, height: 900 } });
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    const seen = await page.evaluate(() => ({
        images: Array.from(document.images).map((img) => ({ src: img.getAttribute('src'), ok: img.complete && img.naturalWidth > 0 })),
        rows: document.querySelectorAll('table.matrix > tbody > tr').length,
        columns: document.querySelectorAll('table.matrix > thead th.config').length,
        recordColumns: document.querySelectorAll('table.matrix > thead > tr:nth-child(2) > th').length,
        height: document.documentElement.scrollHeight,
        differences: Array.from(document.querySelectorAll('img[src^="compare-pictures/difference/"]')).map((img) => {
            const first = img.closest('.pictures') && img.closest('.pictures').querySelector('img');
            return {
                src: img.getAttribute('src'),
                linked: img.parentElement.tagName === 'A' && img.parentElement.getAttribute('href') === img.getAttribute('src'),
                sameSize: !!first && first !== img && first.naturalWidth === img.naturalWidth &&
                          first.naturalHeight === img.naturalHeight,
            };
        }),
    }));
    const name = path.basename(file);
    const fail = (what) => failures.push(`${name}: ${what}`);
    if (seen.images.length === 0)
        fail('no pictures on the page');
    for (const img of seen.images.filter((i) => !i.ok))
        fail(`picture not loaded: ${img.src}`);
    if (seen.rows !== shape.steps)
        fail(`${seen.rows} matrix rows for ${shape.steps} steps`);
    if (seen.columns !== shape.configurations)
        fail(`${seen.columns} configuration columns for ${shape.configurations} configurations`);
    if (shape.records && seen.recordColumns !== shape.records * shape.configurations)
        fail(`${seen.recordColumns} record columns for ${shape.records} records in ${shape.configurations} configurations`);
    if (shape.differences && seen.differences.length === 0)
        fail('no difference picture');
    for (const d of seen.differences.filter((d) => !d.linked || !d.sameSize))
        fail(`difference picture ${d.src}: ${d.linked ? '' : 'not linked to itself '}${d.sameSize ? '' : 'not of its A picture\'s size'}`);
    const layout = await checkLayout(page, fail, width);
    let thumbnails = '';
    if (options.record) {
        const cCropped = checkThumbnails(await readThumbnails(page), options.record, width, fail);
        thumbnails = `, ${cCropped} thumbnails cut to their changed part`;
    }
    // A very long page is cut where Chromium stops drawing one picture of it.
    const clipHeight = Math.min(seen.height, 16000);
    await page.screenshot({ path: screenshot, clip: { x: 0, y: 0, width, height: clipHeight }, fullPage: true });
    console.log(`${name}: ${seen.images.length} pictures loaded (${seen.differences.length} of differences), ` +
                `${seen.rows} rows, ${seen.columns} configurations, ${layout}${thumbnails}; screenshot ${screenshot}`);
    await page.close();
}

(async () => {
    const failures = [];
    const browser = await chromium.launch({ executablePath: findChromium() });
    try {
        // The tour's and the comparisons' pages, where given; the layout pages alone may be.
        if (args.index) {
            const record = JSON.parse(fs.readFileSync(args.record, 'utf8'));
            await checkPage(browser, args.index, recordShape(args.record),
                            path.join(args.screenshots, 'tour-index.png'), failures, { record });
            await checkPage(browser, args.index, recordShape(args.record),
                            path.join(args.screenshots, 'tour-index-narrow.png'), failures, { record, width: 400 });
            const differences = args['difference-pictures'] === '1';
            await checkPage(browser, args.compare, { ...recordShape(args['record-a'], args['record-b']), differences },
                            path.join(args.screenshots, 'tour-compare.png'), failures);
            await checkPage(browser, args['compare-many'], { ...recordShape(...args['records-many'].split(',')), differences },
                            path.join(args.screenshots, 'tour-compare-many.png'), failures);
        }
        for (const [i, file] of (args.layouts ? args.layouts.split(',') : []).entries())
            await checkLayoutPage(browser, file, path.join(args.screenshots, `tour-layout-${i + 1}.png`), failures);
    } finally {
        await browser.close();
    }
    for (const failure of failures)
        console.error(`FAILED ${failure}`);
    process.exit(failures.length === 0 ? 0 : 1);
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
