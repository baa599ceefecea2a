// Opens the tour's index.html, the comparison of two records and that of several in headless
// Chromium at 1280 pixels, as a reader would, and checks: every picture has loaded, the matrix
// has one row per step, one column group per configuration and (comparisons) a column per
// record in each, nothing scrolls sideways; with --difference-pictures=1, that the comparison
// pages show difference pictures, each of its A picture's size and linked to itself for 1:1.
// Saves a screenshot of each page.
// Usage: node page_test.js --index=<index.html> --record=<record.json>
//          --compare=<compare.html> --record-a=<record.json> --record-b=<record.json>
//          --compare-many=<compare.html> --records-many=<record.json>,<record.json>,... --screenshots=<folder>
//          [--difference-pictures=1]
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

async function checkPage(browser, file, shape, screenshot, failures) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    const seen = await page.evaluate(() => ({
        images: Array.from(document.images).map((img) => ({ src: img.getAttribute('src'), ok: img.complete && img.naturalWidth > 0 })),
        rows: document.querySelectorAll('table.matrix > tbody > tr').length,
        columns: document.querySelectorAll('table.matrix > thead th.config').length,
        recordColumns: document.querySelectorAll('table.matrix > thead > tr:nth-child(2) > th').length,
        scrollWidth: document.documentElement.scrollWidth,
        clientWidth: document.documentElement.clientWidth,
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
    if (seen.scrollWidth > seen.clientWidth)
        fail(`scrolls sideways at 1280 pixels: ${seen.scrollWidth} wide`);
    // A very long page is cut where Chromium stops drawing one picture of it.
    const clipHeight = Math.min(seen.height, 16000);
    await page.screenshot({ path: screenshot, clip: { x: 0, y: 0, width: 1280, height: clipHeight }, fullPage: true });
    console.log(`${name}: ${seen.images.length} pictures loaded (${seen.differences.length} of differences), ` +
                `${seen.rows} rows, ${seen.columns} configurations, ` +
                `${seen.scrollWidth} of 1280 pixels wide; screenshot ${screenshot}`);
    await page.close();
}

(async () => {
    const failures = [];
    const browser = await chromium.launch({ executablePath: findChromium() });
    try {
        await checkPage(browser, args.index, recordShape(args.record),
                        path.join(args.screenshots, 'tour-index.png'), failures);
        const differences = args['difference-pictures'] === '1';
        await checkPage(browser, args.compare, { ...recordShape(args['record-a'], args['record-b']), differences },
                        path.join(args.screenshots, 'tour-compare.png'), failures);
        await checkPage(browser, args['compare-many'], { ...recordShape(...args['records-many'].split(',')), differences },
                        path.join(args.screenshots, 'tour-compare-many.png'), failures);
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
