"""One run of a lexer_bench binary: the median time of each benchmark."""
import json
import subprocess


def medians(binary, pattern):
    """Runs the benchmarks that `pattern` selects, 3 repetitions each, and
    returns each one's median real time by its name (without min_time)."""
    out = subprocess.run(
        [binary, f"--benchmark_filter={pattern}", "--benchmark_repetitions=3",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    result = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("aggregate_name") == "median":
            result["/".join(run["run_name"].split("/")[:2])] = run["real_time"]
    return result
