#!/usr/bin/env python3
"""The club's web pages in a real browser.

Starts korvel-club on port 0 over a fresh data folder, fills it through the club's own requests
(korvel-club-web-seed), and opens the club page, a member's page and the chat in headless Chromium driven by
Selenium: the rows shown, Cyrillic names, the member's photo, the four languages, a nick and chat line made of
HTML that stay text, and no script on any page (none in the page, none run).

    club_pages_browser.py --club build/bin/korvel-club --seed build/bin/korvel-club-web-seed [--shots DIR]

--shots saves a screenshot of each page in English and Russian. Exits 77 (skipped) when Chromium, its driver
or Selenium is not installed.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77


def find_browser():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def start_club(club, data):
    process = subprocess.Popen(
        [club, "--port", "0", "--data", data, "--min-game-seconds", "0", "--rate-limit", "0", "--log",
         os.path.join(data, "club.log")],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        line = process.stdout.readline()
        if not line:
            break
        match = re.match(r"listening (\S+):(\d+)", line)
        if match:
            return process, "http://127.0.0.1:%s" % match.group(2)
    process.kill()
    raise SystemExit("korvel-club did not start")


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, condition, what):
        print(("ok      " if condition else "FAILED  ") + what)
        if not condition:
            self.count += 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--club", required=True)
    parser.add_argument("--seed", required=True)
    parser.add_argument("--shots")
    args = parser.parse_args()

    browser = find_browser()
    driver_path = shutil.which("chromedriver")
    try:
        from selenium import webdriver
        from selenium.common.exceptions import NoAlertPresentException
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.by import By
    except ImportError:
        browser = None
    if not browser or not driver_path:
        print("skipped: chromium, chromium-driver or python3-selenium is not installed")
        return SKIPPED

    data = tempfile.mkdtemp(prefix="korvel-web-")
    club, base = start_club(args.club, data)
    driver = None
    failures = Failures()
    try:
        seeded = subprocess.run([args.seed, base], capture_output=True, text=True, timeout=120)
        if seeded.returncode != 0:
            print(seeded.stdout + seeded.stderr)
            raise SystemExit("the club could not be filled")

        options = webdriver.ChromeOptions()
        options.binary_location = browser
        for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
                         "--window-size=1100,1400", "--user-data-dir=" + os.path.join(data, "profile")):
            options.add_argument(argument)
        driver = webdriver.Chrome(service=Service(executable_path=driver_path), options=options)
        driver.set_page_load_timeout(30)
        driver.execute_cdp_cmd("Network.enable", {})

        def open_page(path, language="en"):
            driver.execute_cdp_cmd("Network.setExtraHTTPHeaders", {"headers": {"Accept-Language": language}})
            driver.get(base + path)

        def no_script(where):
            failures.check(len(driver.find_elements(By.TAG_NAME, "script")) == 0, where + ": no script element")
            handlers = driver.execute_script(
                "return Array.from(document.querySelectorAll('*')).filter("
                "e => Array.from(e.attributes).some(a => a.name.startsWith('on'))).length")
            failures.check(handlers == 0, where + ": no event handler attribute")
            try:
                driver.switch_to.alert
                failures.check(False, where + ": no alert opened")
            except NoAlertPresentException:
                failures.check(True, where + ": no alert opened")

        def text():
            return driver.find_element(By.TAG_NAME, "body").text

        # The club page: the club's top ten in order, the tournament, the world lists, the chat's newest lines.
        open_page("/")
        rows = driver.find_elements(By.CSS_SELECTOR, "#club table.top tr")
        nicks = [row.find_elements(By.TAG_NAME, "td")[1].text for row in rows[1:]]
        failures.check(nicks == ["amber", "jade", "Pierre", "Klaus"], "club top ten rows in order: %s" % nicks)
        failures.check("Club members: 4" in text(), "the number of members")
        tour = driver.find_element(By.ID, "tournament").text
        failures.check("Борис" in tour and "Тула" in tour, "a Cyrillic participant and city")
        failures.check("Total Players: 2" in tour, "the number of tournament players")
        world = driver.find_element(By.ID, "world").text
        failures.check("Олег" in world and "Marie" in world and "Sam" in world, "the world lists' entries")
        flags = driver.find_elements(By.CSS_SELECTOR, "#world img.flag")
        failures.check(len(flags) >= 2 and all(
            driver.execute_script("return arguments[0].complete && arguments[0].naturalWidth", f) == 14
            for f in flags), "the world list's flags load")
        chat = driver.find_element(By.ID, "chat").text
        failures.check(chat.find("Привет всем!") < chat.find("Кто сыграет партию?"), "the newest chat line last")
        failures.check("<b>bold</b><script>alert('chat')</script>" in chat, "a chat line of HTML shown as text")
        no_script("club page")
        if args.shots:
            driver.save_screenshot(os.path.join(args.shots, "club-en.png"))

        # A member's page: the photo, the facts, "About me" as typed.
        driver.find_element(By.LINK_TEXT, "amber").click()
        failures.check(driver.current_url == base + "/player/amber", "a top-ten row opens the member's page")
        photo = driver.find_element(By.CSS_SELECTOR, "img.photo")
        failures.check(photo.get_attribute("src").endswith("/photos/amber.jpg"), "the member's photo")
        failures.check(driver.execute_script("return arguments[0].naturalWidth", photo) == 200, "the photo loads")
        page = text()
        failures.check("Ostal" in page and "Russia" in page and "01.02.2026" in page, "city, country, registration")
        failures.check("<script>alert('about')</script> & \"hi\"" in page, "\"About me\" of HTML shown as text")
        failures.check("Анна" in page, "a Cyrillic first name")
        failures.check("amber@club.example" not in page, "the account's e-mail is not shown")
        no_script("member's page")
        if args.shots:
            driver.save_screenshot(os.path.join(args.shots, "player-en.png"))
        open_page("/player/jade")
        failures.check("Москва" in text(), "a member's Cyrillic city")

        # A nick made of HTML stays text.
        open_page("/player/%3Cscript%3Ealert(1)%3C%2Fscript%3E")
        failures.check("<script>alert(1)</script>" in text(), "a nick of HTML shown as text")
        no_script("unknown nick")

        # The chat board, newest at the bottom.
        open_page("/chat")
        messages = [m.text for m in driver.find_elements(By.CSS_SELECTOR, ".msg .text")]
        failures.check(messages == ["Привет всем!", "Bonjour le club", "<b>bold</b><script>alert('chat')</script>",
                                    "Кто сыграет партию?"], "the board's messages, newest last: %s" % messages)
        no_script("chat")
        if args.shots:
            driver.save_screenshot(os.path.join(args.shots, "chat-en.png"))

        # The four languages.
        headings = set()
        for language in ("en", "ru", "de", "fr"):
            open_page("/", language + ";q=0.9")
            lang = driver.find_element(By.TAG_NAME, "html").get_attribute("lang")
            heading = driver.find_element(By.CSS_SELECTOR, "#club h2").text
            failures.check(lang == language, "the page in %s: lang=%s, heading %r" % (language, lang, heading))
            headings.add(heading)
            if language == "en":
                failures.check(heading == "Top 10 best rated players", "the English heading")
        failures.check(len(headings) == 4, "four languages, four headings: %s" % sorted(headings))
        if args.shots:
            for path, name in (("/", "club"), ("/player/amber", "player"), ("/chat", "chat")):
                open_page(path, "ru")
                driver.save_screenshot(os.path.join(args.shots, name + "-ru.png"))
    finally:
        if driver:
            driver.quit()
        club.terminate()
        try:
            club.wait(timeout=15)
        except subprocess.TimeoutExpired:
            club.kill()
        shutil.rmtree(data, ignore_errors=True)
    print("%d failed" % failures.count if failures.count else "all passed")
    return 1 if failures.count else 0


if __name__ == "__main__":
    sys.exit(main())
