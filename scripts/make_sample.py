#!/usr/bin/env python3
"""Writes examples/orders.csv, the sample data of the zef demo: about 1,000 orders of a
small wholesaler in 2024 with Number, DateTime and String columns.

The generator is seeded, so running it again gives the same file; the file is committed
and the demo reads the committed copy. Run from anywhere:
    python3 scripts/make_sample.py [--rows N] [--out PATH]
The benchmark uses the same generator for its large inputs (--rows 1000000)."""
import argparse
import csv
import datetime
import os
import random

CUSTOMERS = [
    "Abbott Supplies", "Birch & Sons", "Calder Foods", "Dunmore Ltd", "Eastfield Farm",
    "Fairway Stores", "Granite Works", "Harbour Deli", "Iverson Bakery", "Juniper Cafe",
    "Kestrel Hotel", "Linden Market", "Marlow Catering", "Northgate Inn", "O'Brien Grocers",
    "Pinecrest School", "Quayside Bistro", "Rowan Pharmacy", "Sutton Hall", "Thornbury Club",
    "Upland Dairy", "Vale Kitchen", "Westbrook Clinic", "Yardley Canteen", "Zenith Offices",
]
REGIONS = ["North", "South", "East", "West"]
PRODUCTS = [
    ("Coffee beans 1kg", 14.90), ("Green tea 100 bags", 6.45), ("Oat milk 1l", 1.89),
    ("Cane sugar 5kg", 7.20), ("Paper cups, 1000", 32.00), ("Napkins, 500", 4.75),
    ("Espresso machine descaler", 11.30), ("Hot chocolate 2kg", 18.60),
    ("Biscuits \"Classic\" 3kg", 21.40), ("Bottled water 24x0.5l", 5.99),
]


def rows(count, seed):
    rng = random.Random(seed)
    start = datetime.datetime(2024, 1, 2, 8, 0, 0)
    when = start
    for number in range(count):
        # The orders of the sample spread over the year; larger files run on for years.
        when += datetime.timedelta(minutes=rng.randint(5, max(6, 2 * 60 * 24 * 365 // max(count, 1))))
        product, price = rng.choice(PRODUCTS)
        qty = rng.choice([1, 1, 2, 2, 3, 4, 5, 6, 10, 12, 20, 24, 50])
        discount = rng.choice(["0", "0", "0", "0.05", "0.1", "0.15"])
        # Prices move a little during the year; two decimals as on an invoice.
        unit_price = round(price * (1 + rng.uniform(-0.05, 0.08)), 2)
        yield [
            f"SO-{10001 + number}",
            when.strftime("%Y-%m-%d %H:%M:%S"),
            rng.choice(CUSTOMERS),
            rng.choice(REGIONS),
            product,
            str(qty),
            f"{unit_price:.2f}",
            discount,
        ]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=21)
    parser.add_argument("--out", default=os.path.join(here, "..", "examples", "orders.csv"))
    args = parser.parse_args()
    with open(args.out, "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out, lineterminator="\n")
        # OrderId looks like text anyway; the suffix shows how a header declares a type.
        writer.writerow(["OrderId:String", "OrderDate", "Customer", "Region", "Product",
                         "Qty", "Price", "Discount"])
        writer.writerows(rows(args.rows, args.seed))


if __name__ == "__main__":
    main()
